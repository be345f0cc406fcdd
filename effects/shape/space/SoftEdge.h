#pragma once

class Shader;

// Pictures that fade out towards their inscribed circle: the "MultiplyTextures" program reads
// the shared circle disc on unit 1 through its own coordinate array, so the picture is opaque
// inside half the circle and transparent at it, blended over what lies behind.
class SoftEdge {
public:
    // A quad drawn as the polygon round its inscribed ellipse: outside it the disc is clear, so
    // leaving the corners out changes no pixel and saves a fifth of the blending.
    struct Fan {
        static constexpr int sides = 16;
        static constexpr int vertexCount = sides + 2;
        float positions[3 * vertexCount];
        float tcoords[2 * vertexCount];
        float frame[2 * vertexCount];
    };

    // Binds the disc, points the program's samplers (the picture on `pictureUnit`), sets an
    // identity colour matrix, enables the frame array and blending. `program` is in use.
    static void begin(Shader& program, int pictureUnit);
    // The fan of a quad whose corners (`components` 2 or 3 floats each) and picture coordinates
    // run top left, top right, bottom left, bottom right; its frame coordinates go with it.
    static void fan(const float* corners, int components, const float tcoords[8], Fan& out);
    // Draws the fan of that quad with the program's "position", "tcoord" and frame arrays
    // (loadAttribsForShader enabled the first two).
    static void drawQuad(Shader& program, const float* corners, int components, const float tcoords[8]);
    // Disables the frame array and blending again.
    static void end(Shader& program);
};
