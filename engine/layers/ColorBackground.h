#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/layers/Background.h"

// A plain colour, one of ten built-in ones by index; the user may change all but black (0) and
// white (1), and the change is kept in the user default "colorBackground<index>". Drawn with alpha
// 0, so that inside a blending stage it leaves the picture beneath unchanged.
class ColorBackground : public Background {
public:
    // Blue, for an entry made without an index.
    void setup() override;
    void setupWithArg(const std::string& arg) override;
    void createShader() override;
    void draw() override;
    void setColor(const platform::Color& color, int index) override;
    std::optional<platform::Color> getColorForIndex(int index) override;
    int colorChangeCount() override { return colorIndex_ >= 2 ? 1 : 0; }

    std::array<float, 3> color() const { return color_; }
    std::int32_t colorIndex() const { return colorIndex_; }

    // The built-in colour of an index (black beyond the table).
    static std::array<float, 3> builtInColor(int index);
    // "r,g,b" with six decimals in the C locale, as the user default stores it.
    static std::string colorString(const std::array<float, 3>& color);
    // The three numbers of such a string; none unless it holds exactly three numbers.
    static std::optional<std::array<float, 3>> parseColorString(const std::string& text);

private:
    std::array<float, 3> color_{0, 0, 1};
    std::int32_t colorIndex_ = 0;
};
