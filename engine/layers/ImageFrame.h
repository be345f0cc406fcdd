#pragma once

#include <memory>

#include "engine/layers/Frame.h"

class ThumbnailTexture;

// A frame picture from the bundle, with its "-thumb.jpg" standing in until the picture has loaded.
// Drawn as dark ink: white parts are transparent and opacity follows darkness. It is cut into
// five bands along the view's longer relative side: the outer bands keep the picture's
// proportions and the middle one stretches.
class ImageFrame : public Frame {
public:
    void setupWithArg(const std::string& file) override;
    void createShader() override;
    void draw() override;

    const std::shared_ptr<ThumbnailTexture>& texture() const { return texture_; }
    // The 12-vertex strip for a view/picture aspect ratio c and extents (x, y).
    static void bandStrip(float c, float x, float y, float positions[24], float tcoords[24]);

private:
    std::shared_ptr<ThumbnailTexture> texture_;
};

// A frame picture drawn as it is, except that its pure red windows are transparent.
class RedKeyFrame : public ImageFrame {
public:
    void createShader() override;
};

// A frame picture whose near-white parts are transparent.
class ThresholdImageFrame : public ImageFrame {
public:
    void createShader() override;
};
