#pragma once

#include <memory>

class Shader;

// The picture wrapped on a ball: the library's "Sphere" fragment program over the "GlassTile"
// vertex program, on a quad whose texture coordinates cover the unit square. Fragments outside
// the inscribed disc are discarded; "phase" scrolls the picture sideways round the ball.
class BallLook {
public:
    static std::shared_ptr<Shader> program();
    // The program is in use; the scales are per effect unit of the quad.
    static void load(Shader& program, float xScale, float yScale, float phase);
    // The unit square in triangle-strip order for quads given as (-,-), (-,+), (+,-), (+,+).
    static const float quadTcoords[8];
};
