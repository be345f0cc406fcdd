#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "effects/sketch/PatternTexture.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Matrix.h"

// The picture multiplied by a seamless paper or canvas grain, tiled over the screen in squares
// of `scale` pixels; grey or in colour. Nothing in the effect list offers it; CharcoalEffect
// draws over its paper otherwise.
class CanvasEffect : public StandardEffect {
public:
    static constexpr float defaultScale = 256;

    static std::shared_ptr<CanvasEffect> withFile(const std::string& file);
    static EffectList multiEffectList();
    // Maps effect coordinates (extents maxX, maxY) to paper coordinates: square tiles of `scale`
    // pixels, the first at the lower left corner.
    static Mat3 blendTextureMatrix(platform::Size size, float maxX, float maxY, float scale);

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;

    const std::string& filename() const { return filename_; }
    float scale() const { return scale_; }
    int color() const { return color_; }
    void setColor(int color) { color_ = color; }

protected:
    // A fragment text over the picture() and the paper's grain(), with the "color" flag.
    static std::string grainFragment(const char* main);
    void setFilename(std::string file) { filename_ = std::move(file); }
    // The grain read where the effect has no paper yet: the value that leaves the picture as it is.
    virtual std::uint8_t neutralPaper() const { return 255; }

private:
    PatternTexture texture_;
    std::string filename_;
    float scale_ = defaultScale;
    int color_ = 1;
};
