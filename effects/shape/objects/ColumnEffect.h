#pragma once

#include <vector>

#include "effects/shape/objects/PictureStream.h"
#include "effects/shape/objects/RingStrips.h"
#include "effects/shape/objects/Rotating3DEffect.h"


// A column standing between a floor and a ceiling, the picture repeated over all three and
// streaming along the ceiling, down the column and out over the floor (or back). A vertical drag
// holds the stream, a vertical flick sets its speed; sideways the scene turns about its axis.
class ColumnEffect : public Rotating3DEffect {
public:
    void createShader() override;
    void setup() override;
    float eyePositionForPortrait(bool portrait) override { return portrait ? -5.5f : -3.5f; }
    void draw() override;
    void rotateX(float, float b) override { Rotating3DEffect::rotateX(0, b); }
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;

    const PictureStream& stream() const { return stream_; }

private:
    void drawStrip(const RingStrip& strip);
    // The ceiling's and floor's rings and the column for this detail and orientation, made again
    // only when they change.
    const std::vector<RingStrip>& sceneStrips(const StreamMeshDetail& detail, bool tall);

    std::vector<RingStrip> strips_;
    StreamMeshDetail stripsDetail_{0, 0};
    bool stripsTall_ = false;

    PictureStream stream_{0.5f};
};
