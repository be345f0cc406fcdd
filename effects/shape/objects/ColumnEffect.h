#pragma once

#include <vector>

#include "effects/shape/objects/StreamSceneEffect.h"

// A column standing between a floor and a ceiling, the picture repeated over all three and
// streaming along the ceiling, down the column and out over the floor (or back). A vertical drag
// holds the stream, a vertical flick sets its speed; sideways the scene turns about its axis.
class ColumnEffect : public StreamSceneEffect {
public:
    ColumnEffect() : StreamSceneEffect(0.5f) {}
    void setup() override;
    float eyePositionForPortrait(bool portrait) override { return portrait ? -5.5f : -3.5f; }
    void draw() override;
    bool needInterFrames() override { return true; }

private:
    // The ceiling's and floor's rings and the column for this detail and orientation, made again
    // only when they change.
    const std::vector<RingStrip>& sceneStrips(const StreamMeshDetail& detail, bool tall);

    std::vector<RingStrip> strips_;
    StreamMeshDetail stripsDetail_{0, 0};
    bool stripsTall_ = false;
};
