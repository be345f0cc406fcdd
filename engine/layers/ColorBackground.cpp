/*
 * Fills the view with one flat colour that is chosen by index and can be overridden by a user
 * default. Setup with an argument reads the stored colour or falls back to the built-in table, and
 * drawing uses whatever colour is held at that moment. A change of colour is written under the
 * same key that setup reads, so the next background made with that index starts with it.
 */
#include "engine/layers/ColorBackground.h"

#include "engine/layers/BackgroundColorStrings.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "platform/foundation/UserDefaults.h"

VANTOR_REGISTER_CLASS(ColorBackground, Background);

namespace {

// The position in the table is the index in the spec string: 4 is the half-bright green {0, 0.5,
// 0}.
constexpr std::array<std::array<float, 3>, 10> builtInColors = {{
    {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0.5f, 0},
    {0.75f, 0.75f, 0.75f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}, {0, 0, 0.5f},
}};

std::string defaultsKey(int index) { return "colorBackground" + std::to_string(index); }

} // namespace

std::array<float, 3> ColorBackground::builtInColor(int index) {
    return index >= 0 && index < static_cast<int>(builtInColors.size()) ? builtInColors[index]
                                                                        : std::array<float, 3>{0, 0, 0};
}

std::string ColorBackground::colorString(const std::array<float, 3>& c) { return formatColorComponents(c); }

std::optional<std::array<float, 3>> ColorBackground::parseColorString(const std::string& text) {
    const auto parts = parseColorComponents(text, 3);
    if (!parts) return std::nullopt;
    return std::array<float, 3>{(*parts)[0], (*parts)[1], (*parts)[2]};
}

void ColorBackground::setup() {
    Background::setup();
    // The index keeps its initial 0 here, so setColor refuses to change this blue and
    // colorChangeCount reports 0.
    color_ = {0, 0, 1};
}

void ColorBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    const int index = integerArgument(arg);
    colorIndex_ = index;
    const std::string stored = platform::UserDefaults::standard().stringForKey(defaultsKey(index));
    // A stored colour the user may have edited by hand falls back to the built-in one.
    const auto parsed = stored.empty() ? std::nullopt : parseColorString(stored);
    color_ = parsed ? *parsed : builtInColor(index);
}

void ColorBackground::createShader() { setShader(Shader::plainColorShader()); }

void ColorBackground::draw() {
    if (programMade()) drawQuadInColor(*this, {color_[0], color_[1], color_[2], 0});
}

void ColorBackground::setColor(const platform::Color& color, int /*index*/) {
    // Black and white stay fixed; returning before the assignment keeps both the held colour and
    // the user default untouched.
    if (colorIndex_ == 0 || colorIndex_ == 1) return;
    color_ = {color.r, color.g, color.b};
    platform::UserDefaults::standard().setString(defaultsKey(colorIndex_), colorString(color_));
}

// Alpha is 1 here although draw uses 0: the caller gets the plain colour, not the value used for
// blending.
std::optional<platform::Color> ColorBackground::getColorForIndex(int /*index*/) {
    return platform::Color{color_[0], color_[1], color_[2], 1};
}
