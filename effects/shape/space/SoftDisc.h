#pragma once

class Shader;

// A picture disc that fades out: a fan of a centre and 19 rim points (the last on the first)
// drawn with "MosaicZoomPlain", whose per-vertex "alpha" is 2 at the centre and 0 at the rim,
// so the inner half is opaque and the outer half fades to clear.
class SoftDisc {
public:
    static constexpr int vertexCount = 20;
    static constexpr int rimSteps = 18;

    // Positions (`components` 2 or 3 floats, z given for 3) and picture coordinates: the rim
    // point at angle a reads (tcx + tsx cos a, tcy + tsy sin a).
    static void fan(float cx, float cy, float z, int components, float radius, float tcx, float tcy, float tsx,
                    float tsy, float* positions, float* tcoords);
    // Points the program's "alpha" array at the fan's alphas and enables it; `end` disables it.
    static void beginAlphas(Shader& program);
    static void endAlphas(Shader& program);

private:
    static const float alphas[vertexCount];
};
