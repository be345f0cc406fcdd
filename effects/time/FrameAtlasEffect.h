#pragma once

#include <memory>
#include <string>

#include "engine/effect/DirectionsEffect.h"

class RenderTexture;

// The common part of the time-lapse and the slow motion: sixteen frames in one RGBA 5551 store of
// 4 x 4 cells of the view's size (shrunk until the store fits the driver's texture limit), written
// and played back through the colour-matrix program. While the source shows its waiting picture
// that picture is shown as it is and nothing is stored.
class FrameAtlasEffect : public DirectionsEffect {
public:
    void createShader() override;
    void setup() override;
    bool supportsHighResolution(bool /*high*/) override { return false; }
    bool needsMotion() override { return true; }
    // A drag takes no frames.
    void dragToPoint(platform::Point /*point*/) override {}
    std::string directions() override;
    void dismissDirections() override;

    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }
    // The size of one cell of the store as last sized.
    platform::Size cellSize() const { return cellSize_; }

protected:
    // The largest texture side the store may have; the driver's by default.
    virtual int textureSideLimit();
    // Sizes the store; answers whether it was freed since it was last drawn (it is then empty).
    bool sizeStore();
    // The live picture into frame n's cell (the program and its matrices loaded).
    void writeFrame(int n);
    // Frame n of the store over the whole view.
    void showFrame(int n);
    void loadColorMatrixScale(float scale);

private:
    std::shared_ptr<RenderTexture> shotTexture_;
    platform::Size cellSize_;
};
