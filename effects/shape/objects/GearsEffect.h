#pragma once

#include "effects/shape/objects/Rotating3DEffect.h"

struct VertexList;

// Four meshing toothed gears, each with a picture on its face that turns with it; the assembly
// starts at rest and turns by drag and flick.
class GearsEffect : public Rotating3DEffect {
public:
    static constexpr int steps = 24;
    static constexpr float rootRadius = 0.6f;
    static constexpr float tipRadius = 0.7f;
    static constexpr float thickness = 0.2f;
    static constexpr int verticesPerGear = 432;
    static constexpr float centre = 0.65f;

    float eyePositionForPortrait(bool portrait) override;
    void setup() override;
    void draw() override;
    bool useCameraForPictureCount(int storedCount) override { return storedCount < 4; }
    bool needInterFrames() override { return true; }

    // One gear turned by `angle` into the lists (positions with the gear's centre as their offset,
    // texture coordinates about the picture window's middle with the scales sx, sy).
    static void buildGear(VertexList& positions, VertexList& tcoords, float angle, float sx, float sy);
    // Gear g's centre and its sense of turning (+1 or -1).
    static platform::Point gearCentre(int g);
    static float gearSense(int g);
};
