#pragma once

#include "effects/shape/objects/PictureStream.h"
#include "effects/shape/objects/RingStrips.h"
#include "effects/shape/objects/Rotating3DEffect.h"

// A scene the picture is repeated over and streams across (the column and the hole): a vertical
// drag holds the stream at the finger's height, a vertical flick sets its speed, and sideways the
// scene turns about its vertical axis, never about the horizontal one.
class StreamSceneEffect : public Rotating3DEffect {
public:
    explicit StreamSceneEffect(float speed) : stream_(speed) {}

    void createShader() override;
    void rotateX(float, float b) override { Rotating3DEffect::rotateX(0, b); }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;

    const PictureStream& stream() const { return stream_; }

protected:
    void setStreamSpeed(float speed) { stream_.setSpeed(speed); }
    // The texture offset moves the picture along the stream; then the stream moves on.
    void advanceStream() { setTOffset(tOffsetX(), stream_.advance(dt())); }
    void drawStrip(const RingStrip& strip);

private:
    PictureStream stream_;
};
