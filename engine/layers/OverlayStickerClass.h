#pragma once

#include <array>
#include <cstdint>

#include "engine/layers/StickerClass.h"
#include "engine/render/Matrix.h"

// A window onto the picture beneath the effect: each corner samples the live picture where the
// corner is shown, so the window shows the unprocessed picture under its place on screen. Type 0
// shows it as it is; any other type in shades from black to the sticker's colour, which the user
// may change. The window's rectangle is free (its proportions are not kept).
class OverlayStickerClass : public StickerClass {
public:
    using RGB = std::array<float, 3>;

    // The argument is the type.
    void setupWithArg(const std::string& arg) override;
    // "MultiplyTextures" with faded edges, else "SwapColors" for a recoloured window, else the
    // simple texture program.
    std::shared_ptr<Shader> shader() override;
    void drawSticker(const Sticker& sticker, Effect& effect) override;
    // The window `width` x `height` sticker units at time t; `baseMatrix` maps the drawn view
    // (0 to 1 across, 0 to 1 up) onto the live picture.
    virtual void drawWithWidth(float width, float height, float t, const Mat3& baseMatrix, const RGB& color);
    // A picture drawn first (black and white under an unchanged window, in colour under a
    // recoloured one), then the window over most of it.
    void drawIconInView(const EAGLView& view, float width, float height, float t) override;
    void drawStickerAt(const EAGLView& view, float x, float y, float width) override;
    float aspectRatio() override { return 1; }
    bool fixedAspectRatio() const override { return false; }
    // A new window starts white.
    void initSticker(Sticker& sticker) override;
    int colorChangeCount() const override { return type_ != 0 ? 1 : 0; }

    std::int32_t type() const { return type_; }

protected:
    // The live picture on unit 0.
    virtual void loadTexture();
    // Texture coordinates of the four corners of the window of half extents (halfWidth,
    // halfHeight) placed by stickerMatrix: where each corner is shown, mapped by `baseMatrix`.
    static std::array<float, 8> windowTcoords(float halfWidth, float halfHeight, const Mat3& baseMatrix);
    // The view's place (0 to 1 across and up, y turned with the source's yFlip) of a point of the
    // placed quad.
    static Vec3 shownPlace(float x, float y);

private:
    std::int32_t type_ = 0;
};
