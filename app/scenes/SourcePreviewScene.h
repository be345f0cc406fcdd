#pragma once

#include "app/scenes/Scene.h"

// Shows the main source's picture (texture unit 0) over the whole target, upright on screen and
// upside down in the picture and recording targets, as every scene must. It is what the frame loop
// draws until the effect scenes exist, and what the frame-loop tests and benchmarks drive.
class SourcePreviewScene : public Scene {
public:
    void draw() override;
    bool needsDepth() const override { return false; }
    // Passes drawn so far.
    int drawCount() const { return drawCount_; }

private:
    std::atomic<int> drawCount_{0};
};
