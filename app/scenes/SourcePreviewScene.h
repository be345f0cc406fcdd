#pragma once

#include "app/scenes/Scene.h"

// Shows the main source's texture (unit 0) over the whole target, its first row at the top on
// screen and upside down in the picture and recording targets, as every scene must. It ignores the
// source's texture matrix, so only a picture stored upright, top row first (a test's four-byte
// frame), stands upright in it; effects show every source through its matrix. It is what
// the frame-loop tests and benchmarks drive.
class SourcePreviewScene : public Scene {
public:
    // The source's own texture, or the one the pass left on unit 0: a camera converts its frame
    // into a texture of its own and binds it there, so the source's texture name may be stale.
    enum class Picture { SourceTexture, BoundTexture };

    explicit SourcePreviewScene(Picture picture = Picture::SourceTexture) : picture_(picture) {}
    void draw() override;
    bool needsDepth() const override { return false; }
    // Passes drawn so far.
    int drawCount() const { return drawCount_; }

private:
    const Picture picture_;
    std::atomic<int> drawCount_{0};
};
