#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// A grey level mapped between two colours (black to color1, white to color2). The group's children
// are the 100 fixed pairs and one child whose colours glide to a new random pair every 2.5 s.
class SingleColorEffect : public StandardEffect {
public:
    using Color = std::array<float, 3>;
    static constexpr int pairCount = 100;
    static constexpr float glideSeconds = 2.5f;

    // foreground 0: the gliding child; n: colour pair n - 1.
    static std::shared_ptr<SingleColorEffect> withForeground(int foreground);
    static EffectList multiEffectList();

    // Column j is (k_j, k_j, k_j, color1_j), k = (color2 - color1) / 3.
    static ColorMatrix loadColorForMatrix(const Color& color1, const Color& color2);
    // Builds the matrix and uploads it to the program's "colorMatrix" (the program is in use).
    static void loadColorForShader(Shader& shader, const Color& color1, const Color& color2);
    // Pair `index` (0 to 99) of the table: black becomes the first colour, white the second.
    static std::array<Color, 2> colorPair(int index);

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    bool embeddable() override { return true; }
    void copyColors(const SingleColorEffect& other);

    int foreground() const { return foreground_; }
    const Color& color1() const { return color1_; }
    const Color& color2() const { return color2_; }

private:
    void drawNewColors();

    Color color1_{};
    Color color2_{};
    Color color1Old_{};
    Color color2Old_{};
    float colorChangeStart_ = 0;
    int foreground_ = 0;
};
