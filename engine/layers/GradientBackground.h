#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/layers/Background.h"

// A vertical gradient from one colour along the lower edge to another along the upper edge, one of
// 21 built-in pairs by index. The user may change both colours (index 1 the lower one, any other
// the upper one); the pair is kept in the user default "gradientBackground<index>".
class GradientBackground : public Background {
public:
    using Color3 = std::array<float, 3>;
    struct Colors {
        Color3 lower;
        Color3 upper;
    };
    static constexpr int builtInCount = 21;

    // Red to yellow, for an entry made without an index.
    void setup() override;
    void setupWithArg(const std::string& arg) override;
    void createShader() override;
    void draw() override;
    void setColor(const platform::Color& color, int index) override;
    std::optional<platform::Color> getColorForIndex(int index) override;
    int colorChangeCount() override { return 2; }

    Color3 color1() const { return colors_.lower; }
    Color3 color2() const { return colors_.upper; }
    std::int32_t index() const { return index_; }

    // The built-in pair of an index; red to yellow outside the table.
    static Colors builtInColors(int index);
    // "r,g,b,r,g,b": the lower colour, then the upper one.
    static std::string colorsString(const Colors& colors);
    // None unless the text holds exactly six finite numbers.
    static std::optional<Colors> parseColorsString(const std::string& text);

private:
    Colors colors_{{1, 0, 0}, {1, 1, 0}};
    std::int32_t index_ = 0;
};
