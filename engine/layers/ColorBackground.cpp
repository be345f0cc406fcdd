#include "engine/layers/ColorBackground.h"

#include <GLES2/gl2.h>

#include <charconv>
#include <string_view>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"
#include "platform/foundation/UserDefaults.h"

VANTOR_REGISTER_CLASS(ColorBackground, Background);

namespace {

constexpr std::array<std::array<float, 3>, 10> builtInColors = {{
    {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0.5f, 0},
    {0.75f, 0.75f, 0.75f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}, {0, 0, 0.5f},
}};

std::string defaultsKey(int index) { return "colorBackground" + std::to_string(index); }

std::string sixDecimals(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

} // namespace

std::array<float, 3> ColorBackground::builtInColor(int index) {
    return index >= 0 && index < static_cast<int>(builtInColors.size()) ? builtInColors[index]
                                                                        : std::array<float, 3>{0, 0, 0};
}

std::string ColorBackground::colorString(const std::array<float, 3>& c) {
    return sixDecimals(c[0]) + "," + sixDecimals(c[1]) + "," + sixDecimals(c[2]);
}

std::optional<std::array<float, 3>> ColorBackground::parseColorString(const std::string& text) {
    std::array<float, 3> c{};
    std::string_view rest = text;
    for (int k = 0; k < 3; ++k) {
        const auto comma = rest.find(',');
        if ((k < 2) != (comma != std::string_view::npos)) return std::nullopt;
        const std::string_view part = rest.substr(0, comma);
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), c[k]);
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return c;
}

void ColorBackground::setup() {
    Background::setup();
    color_ = {0, 0, 1};
}

void ColorBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    int index = 0;
    std::from_chars(arg.data(), arg.data() + arg.size(), index);
    colorIndex_ = index;
    const std::string stored = platform::UserDefaults::standard().stringForKey(defaultsKey(index));
    // A stored colour the user may have edited by hand falls back to the built-in one.
    const auto parsed = stored.empty() ? std::nullopt : parseColorString(stored);
    color_ = parsed ? *parsed : builtInColor(index);
}

void ColorBackground::createShader() { setShader(Shader::plainColorShader()); }

void ColorBackground::draw() {
    if (!shader()) return;
    loadAttribs();
    const GLint colour = shader()->attributeWithNameQuiet("color");
    if (colour >= 0) {
        glDisableVertexAttribArray(static_cast<GLuint>(colour));
        glVertexAttrib4f(static_cast<GLuint>(colour), color_[0], color_[1], color_[2], 0);
    }
    standardDraw();
}

void ColorBackground::setColor(const platform::Color& color, int /*index*/) {
    if (colorIndex_ == 0 || colorIndex_ == 1) return;
    color_ = {color.r, color.g, color.b};
    platform::UserDefaults::standard().setString(defaultsKey(colorIndex_), colorString(color_));
}

std::optional<platform::Color> ColorBackground::getColorForIndex(int /*index*/) {
    return platform::Color{color_[0], color_[1], color_[2], 1};
}
