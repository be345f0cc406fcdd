#pragma once

#include <memory>
#include <string>

#include "effects/sketch/PatternTexture.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Matrix.h"

// Ordered dithering through a threshold picture (read in red) tiled over the screen: black and
// white, or each channel on its own. One copy of the picture covers `scale` by `scale` pixels;
// a pinch changes the scale within 1 to 400. All dither effects share one program.
class DitherEffect : public StandardEffect {
public:
    static constexpr float defaultScale = 8;
    static constexpr float smallestScale = 1;
    static constexpr float largestScale = 400;

    static std::shared_ptr<DitherEffect> withColorFlag(bool color, const std::string& file);
    static EffectList multiEffectList();
    // Maps the quad's corners (-1 to 1) to pattern coordinates: `scale` pixels a copy, the
    // first copy at the lower left corner (a quarter pixel in).
    static Mat3 ditherMatrix(platform::Size size, float scale);
    // The scale after a pinch of `zoom` (a zoom that is not a number changes nothing).
    static float pinchedScale(float scale, float zoom);

    void setup() override;
    virtual std::string ditherTextureName() const { return ditherFileName_; }
    // The quad fills the viewport exactly: unit extents, flipped as the source draws.
    void loadMvpMatrix() override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    void rotateBy(float rotation, float zoom) override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    bool color() const { return color_; }
    float scale() const { return scale_; }
    const std::string& ditherFileName() const { return ditherFileName_; }
    PatternTexture& ditherTexture() { return ditherTexture_; }

protected:
    void setDitherTexture(PatternTexture texture) { ditherTexture_ = std::move(texture); }
    void setColor(bool color) { color_ = color; }
    void setDitherFileName(std::string file) { ditherFileName_ = std::move(file); }

private:
    PatternTexture ditherTexture_;
    std::string ditherFileName_;
    bool color_ = false;
    float scale_ = defaultScale;
};
