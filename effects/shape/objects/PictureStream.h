#pragma once

#include "platform/foundation/Geometry.h"

// The picture streaming along the second texture axis of the column and hole scenes: a finger
// holds the stream at its height, a vertical flick sets it flowing at the flick's speed.
class PictureStream {
public:
    explicit PictureStream(float speed) : speed_(speed) {}

    void touch(platform::Point point) {
        phase_ = point.y;
        speed_ = 0;
    }
    void flick(float dy) { speed_ = dy; }
    // The texture offset of this frame; then the stream moves on by dt.
    float advance(float dt);

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float phase() const { return phase_; }

private:
    float speed_;
    float phase_ = 0;
};

// The scenes' meshes: `segments` around (256 full screen, 16 in a menu cell) and `rings` rings in
// an annulus (8 or 1).
struct StreamMeshDetail {
    int segments;
    int rings;

    static StreamMeshDetail forFullScreen(bool fullScreen) { return fullScreen ? StreamMeshDetail{256, 8} : StreamMeshDetail{16, 1}; }
    int stripVertices() const { return 2 * (segments + 1); }
};
