#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/filters/EmbossEffect.h"
#include "effects/filters/HueSelectEffect.h"
#include "effects/filters/HueShiftEffect.h"
#include "effects/filters/LitEmbossEffect.h"
#include "effects/filters/TapColorEffect.h"
#include "effects/sketch/ColorEdgeEffect.h"
#include "effects/sketch/SketchEffect.h"
#include "effects/sketch/SobelShaderText.h"
#include "effects/sketch/TexelSampling.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Shader.h"
#include "tests/effects/filters/FilterTestSupport.h"

// Looks whose programs were rewritten to cost less a pixel (the colour looks without branches and
// with one division, the edge looks with four linearly filtered taps instead of eight, the
// neighbourhood looks with nearest taps where they read their picture texel for texel): each must
// still draw what its earlier program drew, within a grey level or two, over a picture of every
// hue, saturation and value with sharp edges in it.

namespace {

// The earlier colour looks' own hue and back-to-colour routines (a grey has hue 0).
const std::string earlierHueHelpers = R"glsl(
// Hue in sixths of the circle, 0 to 6; 0 for a grey.
float hueOf(vec3 c) {
    float top = max(c.r, max(c.g, c.b));
    float chroma = top - min(c.r, min(c.g, c.b));
    if (chroma <= 0.0) return 0.0;
    float h;
    if (top == c.r) h = (c.g - c.b) / chroma;
    else if (top == c.g) h = 2.0 + (c.b - c.r) / chroma;
    else h = 4.0 + (c.r - c.g) / chroma;
    return h < 0.0 ? h + 6.0 : h;
}

vec3 hsvToRgb(float h, float s, float v) {
    float sector = floor(h);
    float f = h - sector;
    float p = 1.0 - s;
    float q = 1.0 - s * f;
    float t = 1.0 - s * (1.0 - f);
    vec3 rgb;
    if (sector < 1.0) rgb = vec3(1.0, t, p);
    else if (sector < 2.0) rgb = vec3(q, 1.0, p);
    else if (sector < 3.0) rgb = vec3(p, 1.0, t);
    else if (sector < 4.0) rgb = vec3(p, q, 1.0);
    else if (sector < 5.0) rgb = vec3(t, p, 1.0);
    else rgb = vec3(1.0, p, q);
    return rgb * v;
}

)glsl";

const std::string earlierHueShift = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
uniform float hue;
uniform vec2 hueVector;
uniform float saturation;
varying vec2 tcoordVarying;
varying vec2 positionVarying;
varying vec2 baseTcoordVarying;

)glsl" + earlierHueHelpers + R"glsl(void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float v = max(c.r, max(c.g, c.b));
    float chroma = v - min(c.r, min(c.g, c.b));
    float s = v > 0.0 ? clamp(chroma / v * saturation, 0.0, 1.0) : 0.0;
    float h = mod(hueOf(c.rgb) + hue + dot(hueVector, baseTcoordVarying) + 60.0, 6.0);
    gl_FragColor = vec4(hsvToRgb(h, s, v), v);
}
)glsl";

const char* const earlierHueSelect = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
uniform float hue;
varying vec2 tcoordVarying;

// Hue in sixths of the circle, 0 to 6.
float hueOf(vec3 c) {
    float top = max(c.r, max(c.g, c.b));
    float chroma = max(top - min(c.r, min(c.g, c.b)), 0.00001);
    float h;
    if (top == c.r) h = (c.g - c.b) / chroma;
    else if (top == c.g) h = 2.0 + (c.b - c.r) / chroma;
    else h = 4.0 + (c.r - c.g) / chroma;
    return h < 0.0 ? h + 6.0 : h;
}

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    if (mod(hueOf(c.rgb) - hue + 60.0, 6.0) < 2.0) {
        gl_FragColor = c;
    } else {
        gl_FragColor = vec4((c.r + c.g + c.b) * 0.2);
    }
}
)glsl";

const std::string earlierTapColor = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_hueMap;
varying vec2 tcoordVarying;

)glsl" + earlierHueHelpers + R"glsl(void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float v = max(c.r, max(c.g, c.b));
    float chroma = v - min(c.r, min(c.g, c.b));
    float s = v > 0.0 ? clamp(chroma / v * 1.5, 0.0, 1.0) : 0.0;
    float h = 6.0 * texture2D(s_hueMap, vec2(fract(hueOf(c.rgb) / 6.0), 0.5)).r;
    gl_FragColor = vec4(hsvToRgb(mod(h, 6.0), s, v), v);
}
)glsl";

// Red and green across, blue in a diagonal pattern, the diagonal itself grey.
std::vector<Rgba> colourCube(int size) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int r = x * 255 / (size - 1), g = y * 255 / (size - 1);
            const int b = x == y ? r : (x * 7 + y * 13) % size * 255 / (size - 1);
            pixels.push_back({r, g, b, 255});
        }
    return pixels;
}

// Where the two pictures differ most, with the input there, for the failure message.
std::string largestDifference(const std::vector<std::uint8_t>& current, const std::vector<std::uint8_t>& before,
                              const std::vector<Rgba>& input, int& worst) {
    worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < current.size() && i < before.size(); ++i) {
        const int change = std::abs(int(current[i]) - int(before[i]));
        if (change > worst) worst = change, worstAt = i;
    }
    const std::size_t at = worstAt / 4 * 4;
    const Rgba in = input[worstAt / 4];
    auto rgba = [&](const std::vector<std::uint8_t>& p) {
        return std::to_string(p[at]) + " " + std::to_string(p[at + 1]) + " " + std::to_string(p[at + 2]) + " " +
               std::to_string(p[at + 3]);
    };
    return "over " + std::to_string(in.r) + " " + std::to_string(in.g) + " " + std::to_string(in.b) + ": " +
           rgba(current) + " against " + rgba(before);
}

// A neighbourhood look drawn as it was before: through the picture's own filtering.
template <class Look>
class LinearlyDrawn : public Look {
public:
    void draw() override { StandardEffect::draw(); }
};

struct NeighbourLook {
    const char* name;
    std::function<std::shared_ptr<StandardEffect>()> make, earlier;
};

template <class Look>
NeighbourLook neighbourLook(const char* name) {
    return {name, [] { return std::make_shared<Look>(); }, [] { return std::make_shared<LinearlyDrawn<Look>>(); }};
}

class EarlierProgramsTest : public FilterTest {
protected:
    // The effect's picture with its own program, then with the earlier one and the same uniforms.
    // The earlier program runs at full precision, as the current ones do: at half precision its
    // own rounding moved hues near a sextant's edge by up to 16 levels.
    void expectSamePicture(const std::function<std::shared_ptr<StandardEffect>()>& make, std::string earlier,
                           const char* vertexName = "SimpleTexture") {
        constexpr int size = 64;
        const std::vector<Rgba> cube = colourCube(size);
        setPicture(size, size, cube);
        RenderTarget target(size, size);
        std::shared_ptr<StandardEffect> effect = make();
        prepare(*effect, target);
        drawFrame(*effect, target);
        const std::vector<std::uint8_t> current = target.readPixels();
        if (const auto half = earlier.find("mediump"); half != std::string::npos) earlier.replace(half, 7, "highp");
        auto program = Shader::shaderWithVertexName(vertexName, std::nullopt, std::nullopt, earlier);
        ASSERT_TRUE(program);
        effect->setShader(program);
        drawFrame(*effect, target, 0);
        const std::vector<std::uint8_t> before = target.readPixels();
        ASSERT_EQ(current.size(), before.size());
        int worst = 0;
        const std::string where = largestDifference(current, before, cube, worst);
        EXPECT_LE(worst, 2) << where;
    }
};

TEST_F(EarlierProgramsTest, HueShiftTurnedAndTurningAcrossThePicture) {
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, -4.0f}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        expectSamePicture([x, y] { return HueShiftEffect::withVector(x, y); }, earlierHueShift);
    }
}

TEST_F(EarlierProgramsTest, HueSelectKeepsTheSameHuesAndGreysTheRest) {
    // A tap holds the hue still between the two pictures.
    expectSamePicture(
        [] {
            auto effect = std::make_shared<HueSelectEffect>();
            effect->tapAtPoint({0, 0});
            return effect;
        },
        earlierHueSelect);
}

TEST_F(EarlierProgramsTest, TapColorThroughItsHueMap) {
    expectSamePicture([] { return std::make_shared<TapColorEffect>(); }, earlierTapColor);
}

TEST_F(EarlierProgramsTest, ColorEdgeFromFourCornersAsFromEightNeighbours) {
    // The look's own main, over the eight-tap gradient.
    const char* const colorEdgeMain = R"glsl(
void main() {
    vec3 gx, gy;
    sobel(gx, gy);
    float edge = 0.2 * length(vec2(dot(gx, vec3(1.0)), dot(gy, vec3(1.0))));
    vec3 c = texture2D(s_texture, tcoordVarying).rgb;
    float grey = min(c.r, min(c.g, c.b));
    gl_FragColor = 1.3 * vec4(c - grey, 1.0) + vec4(edge, edge, edge, 0.0);
}
)glsl";
    expectSamePicture([] { return std::make_shared<ColorEdgeEffect>(); }, sobelFragment(colorEdgeMain), "Sketch");
}

TEST_F(EarlierProgramsTest, SketchOnItsPaperColourAsTheLibrarySketchProgram) {
    // The look's own program never reads the pixel for paper, which the library's reads for nothing.
    const std::optional<std::string> library = Shader::shaderTextFor("Sketch.fsh");
    ASSERT_TRUE(library);
    for (int pick = 0; pick < SketchEffect::pickCount; ++pick)
        for (int swap : {0, 1}) {
            SCOPED_TRACE("pick " + std::to_string(pick) + ", swap " + std::to_string(swap));
            expectSamePicture(
                [pick, swap] {
                    auto effect = SketchEffect::withPick(pick);
                    effect->settings() = {.foreground = 3, .background = 7, .swap = swap};
                    return effect;
                },
                *library, "Sketch");
        }
}

TEST_F(EarlierProgramsTest, NeighbourLooksReadTheirPictureTexelForTexelOnlyWhereTheFilterAddsNothing) {
    const NeighbourLook looks[] = {neighbourLook<SketchEffect>("sketch"), neighbourLook<EmbossEffect>("emboss"),
                                   neighbourLook<LitEmbossEffect>("lit emboss")};
    struct Placing {
        const char* name;
        int width, height;  // the target's; the picture is 64 x 64
        float shift;        // of the picture, in texels
        bool texelForTexel;
    };
    const Placing placings[] = {
        {"texel for texel", 64, 64, 0, true},
        {"scaled up", 96, 80, 0, false},
        {"scaled down", 48, 48, 0, false},
        {"half a texel off", 64, 64, 0.5f, false},
    };
    constexpr int side = 64;
    const std::vector<Rgba> cube = colourCube(side);
    for (const Placing& placing : placings)
        for (const NeighbourLook& look : looks) {
            SCOPED_TRACE(std::string(look.name) + ", " + placing.name);
            setPicture(side, side, cube);
            // As a camera's picture is: linearly filtered.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            environment->sourceSize = {float(side), float(side)};
            environment->sourceMatrix = mat3Identity();
            environment->sourceMatrix[6] = placing.shift / side;
            RenderTarget target(placing.width, placing.height);
            auto pictureOf = [&](StandardEffect& effect) {
                prepare(effect, target);
                drawFrame(effect, target, 0);
                return target.readPixels();
            };
            const std::shared_ptr<StandardEffect> effect = look.make();
            const std::vector<std::uint8_t> current = pictureOf(*effect);
            EXPECT_EQ(readsTexelForTexel(*effect, *effect->shader(), side, side), placing.texelForTexel);
            GLint filter = 0;
            glBindTexture(GL_TEXTURE_2D, picture);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
            EXPECT_EQ(filter, GL_LINEAR) << "the picture's filter is back";
            const std::shared_ptr<StandardEffect> earlier = look.earlier();
            const std::vector<std::uint8_t> before = pictureOf(*earlier);
            ASSERT_EQ(current.size(), before.size());
            int worst = 0;
            for (std::size_t i = 0; i < current.size(); ++i)
                worst = std::max(worst, std::abs(int(current[i]) - int(before[i])));
            EXPECT_LE(worst, 2);
        }
}

} // namespace
