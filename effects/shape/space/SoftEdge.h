#pragma once

class Shader;

// Pictures that fade out towards their inscribed circle: the "MultiplyTextures" program reads
// the shared circle disc on unit 1 through its own coordinate array, so the picture is opaque
// inside half the circle and transparent at it, blended over what lies behind.
class SoftEdge {
public:
    // The frame coordinates of a quad whose corners run top left, top right, bottom left,
    // bottom right (the disc is symmetric, so any corner order of the unit square works).
    static const float frameCoordinates[8];

    // Binds the disc, points the program's samplers (the picture on `pictureUnit`), sets an
    // identity colour matrix, enables the frame array and blending. `program` is in use.
    static void begin(Shader& program, int pictureUnit);
    // Disables the frame array and blending again.
    static void end(Shader& program);
};
