/*
 * Draws a vertical blend between a lower and an upper colour, with the pair chosen by index. Setup
 * with an argument prefers the pair stored in the user defaults and otherwise takes the built-in
 * row. Drawing puts the two colours on the corners of a quad and leaves the blend to
 * interpolation. Changing either colour stores the whole pair under the key that setup reads.
 */
#include "engine/layers/GradientBackground.h"

#include "engine/layers/BackgroundColorStrings.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"
#include "platform/foundation/UserDefaults.h"

VANTOR_REGISTER_CLASS(GradientBackground, Background);

namespace {

using Colors = GradientBackground::Colors;

// Used when no index is given and for an index outside the table; it equals row 0.
constexpr Colors redToYellow{{1, 0, 0}, {1, 1, 0}};

// Each row is the lower colour, then the upper one, and its position is the index in the spec
// string: row 2 runs from blue at the bottom to green at the top.
constexpr std::array<Colors, GradientBackground::builtInCount> builtInRows = {{
    {{1, 0, 0}, {1, 1, 0}},
    {{0, 0, 1}, {0, 1, 1}},
    {{0, 0, 1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 0}},
    {{0, 0, 1}, {0, 0, 0}},
    {{1, 1, 1}, {1, 0, 0}},
    {{1, 1, 1}, {0, 0, 1}},
    {{0.584653f, 0.422156f, 0.025334f}, {0.316260f, 0.061276f, 0.083659f}},
    {{0.976791f, 0.978058f, 0.873889f}, {0.053077f, 0.268988f, 0.092338f}},
    {{0.223442f, 0.214417f, 0.011986f}, {0.868391f, 0.331787f, 0.536112f}},
    {{0.749308f, 0.616629f, 0.534021f}, {0.596770f, 0.595960f, 0.967628f}},
    {{0.210011f, 0.042791f, 0.780078f}, {0.744032f, 0.639562f, 0.376038f}},
    {{0.209689f, 0.774230f, 0.878652f}, {0.453314f, 0.121064f, 0.524662f}},
    {{0.918172f, 0.863091f, 0.909100f}, {0.796824f, 0.316405f, 0.030164f}},
    {{0.660841f, 0.994180f, 0.724169f}, {0.194823f, 0.037779f, 0.541872f}},
    {{0.777113f, 0.837484f, 0.334186f}, {0.060018f, 0.036170f, 0.380092f}},
    {{0.892507f, 0.687967f, 0.050711f}, {0.852906f, 0.068979f, 0.018384f}},
    {{0.196356f, 0.146489f, 0.014028f}, {0.876868f, 0.826993f, 0.014748f}},
    {{0.336845f, 0.551479f, 0.612163f}, {0.144613f, 0.096088f, 0.078694f}},
    {{0.017668f, 0.074257f, 0.130232f}, {0.132228f, 0.821381f, 0.758621f}},
    {{0.823536f, 0.583895f, 0.073560f}, {0.178105f, 0.023565f, 0.900008f}},
}};

std::string defaultsKey(int index) { return "gradientBackground" + std::to_string(index); }

platform::Color opaque(const GradientBackground::Color3& c) { return {c[0], c[1], c[2], 1}; }

} // namespace

GradientBackground::Colors GradientBackground::builtInColors(int index) {
    // The range is checked before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && index < builtInCount ? builtInRows[static_cast<std::size_t>(index)] : redToYellow;
}

std::string GradientBackground::colorsString(const Colors& c) {
    // Lower comes before upper, the same order parseColorsString reads; changing it in one place
    // only would swap the ends of stored gradients.
    const float components[6] = {c.lower[0], c.lower[1], c.lower[2], c.upper[0], c.upper[1], c.upper[2]};
    return formatColorComponents(components);
}

std::optional<GradientBackground::Colors> GradientBackground::parseColorsString(const std::string& text) {
    const auto p = parseColorComponents(text, 6);
    if (!p) return std::nullopt;
    return Colors{{(*p)[0], (*p)[1], (*p)[2]}, {(*p)[3], (*p)[4], (*p)[5]}};
}

void GradientBackground::setup() {
    Background::setup();
    colors_ = redToYellow;
}

void GradientBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    const int index = integerArgument(arg);
    index_ = index;
    const std::string stored = platform::UserDefaults::standard().stringForKey(defaultsKey(index));
    // A pair the user may have edited by hand falls back to the built-in one.
    const auto parsed = stored.empty() ? std::nullopt : parseColorsString(stored);
    // A stored text that does not parse as six numbers counts as absent: with only five numbers
    // under index 3, the red to black row is used.
    colors_ = parsed ? *parsed : builtInColors(index);
}

void GradientBackground::createShader() { setShader(Shader::plainColorShader()); }

void GradientBackground::draw() {
    if (!programMade()) return;
    loadAttribs();
    const float x = maxX(), y = maxY();
    const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
    const Color3& a = colors_.lower;
    const Color3& b = colors_.upper;
    // One colour for each corner, in the order of the quad: its first two corners are at -y and
    // take the lower colour, the last two are at y and take the upper. The 12 values are 4 corners
    // of 3 components, matching the 3 and 4 passed below.
    const float colours[12] = {a[0], a[1], a[2], a[0], a[1], a[2], b[0], b[1], b[2], b[0], b[1], b[2]};
    drawStripWithVertexColors(*this, quad, colours, 3, 4);
}

// Index 1 means the lower colour and any other value the upper one, as in getColorForIndex. The
// given alpha is dropped.
void GradientBackground::setColor(const platform::Color& color, int index) {
    (index == 1 ? colors_.lower : colors_.upper) = {color.r, color.g, color.b};
    // Both colours share one key, so the unchanged one is stored too. Turning the lower end of row
    // 3 blue stores 0, 0, 1 followed by the black 0, 0, 0.
    platform::UserDefaults::standard().setString(defaultsKey(index_), colorsString(colors_));
}

std::optional<platform::Color> GradientBackground::getColorForIndex(int index) {
    return opaque(index == 1 ? colors_.lower : colors_.upper);
}
