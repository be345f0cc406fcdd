#pragma once

#include "effects/shape/objects/PictureStream.h"
#include "effects/shape/objects/Rotating3DEffect.h"

struct RingStrip;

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

    PictureStream stream_{0.5f};
};
