/*
 * Recolours brightness as a blend between two colours, by way of a colour matrix. A positive
 * foreground_ holds a fixed pair from colorPair; 0 keeps gliding between random pairs, with that
 * state advanced inside loadAttribs. The static matrix functions serve other effects without an
 * instance.
 */
#include "effects/color/SingleColorEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/effect/MultiChooserEffect.h"
#include "engine/effect/OnePassLook.h"
#include "engine/effect/SharedLooks.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SingleColorEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return SingleColorEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true)
    .classOperation(loadColorForMatrixOperationName, ColorPairMatrixOperation(&SingleColorEffect::loadColorForMatrix));

std::shared_ptr<SingleColorEffect> SingleColorEffect::withForeground(int foreground) {
    auto effect = std::make_shared<SingleColorEffect>();
    effect->foreground_ = foreground;
    // Foreground 0 is the random look and numbers from 1 up select pairs from index 0, hence the
    // minus 1.
    if (foreground > 0) {
        const auto pair = colorPair(foreground - 1);
        effect->color1_ = pair[0];
        effect->color2_ = pair[1];
    }
    return effect;
}

EffectList SingleColorEffect::multiEffectList() {
    EffectList list{std::make_shared<MultiChooserEffect>()};
    // After the chooser come the random look and then pairCount fixed ones.
    for (int foreground = 0; foreground <= pairCount; ++foreground) list.push_back(withForeground(foreground));
    return list;
}

// Each output is color1 + (color2 - color1) * 0.3333 * (r + g + b), so black gives color1 and
// white very nearly color2. For a channel going from 0.8 to 0, k is -0.26664, and mid grey (0.5 in
// each input) gives about 0.8 - 0.4 = 0.4.
ColorMatrix SingleColorEffect::loadColorForMatrix(const Color& color1, const Color& color2) {
    ColorMatrix m{};
    for (int j = 0; j < 3; ++j) {
        const float k = (color2[j] - color1[j]) * 0.3333f;
        m[4 * j] = m[4 * j + 1] = m[4 * j + 2] = k;
        m[4 * j + 3] = color1[j];
    }
    m[15] = 1;
    return m;
}

void SingleColorEffect::loadColorForShader(Shader& shader, const Color& color1, const Color& color2) {
    uploadColorMatrix(shader, loadColorForMatrix(color1, color2));
}

std::array<SingleColorEffect::Color, 2> SingleColorEffect::colorPair(int index) {
    // An index out of range uses the nearest pair.
    index = std::clamp(index, 0, pairCount - 1);
    // Pair 0 is a negative and pair 1 plain grey.
    if (index == 0) return {Color{1, 1, 1}, Color{0, 0, 0}};
    if (index == 1) return {Color{0, 0, 0}, Color{1, 1, 1}};
    // The other pairs follow one fixed rule: a dark saturated colour and a light one of another
    // hue (hues spread by the golden angle), every third pair reversed into a negative, and all
    // six components scaled so that the brightest is exactly 1.
    const float n = static_cast<float>(index);
    // Index 3 gives hue1 = 412.5 - 360 = 52.5 and hue2 = 52.5 + 60 + 120 = 232.5; being a multiple
    // of 3, it returns the light colour first.
    const float hue1 = std::fmod(n * 137.5f, 360.0f);
    const float hue2 = std::fmod(hue1 + 60.0f + 40.0f * static_cast<float>(index % 7), 360.0f);
    Color dark, light;
    hsvToRgb(hue1, 0.85f, 0.2f + 0.05f * static_cast<float>(index % 4), dark[0], dark[1], dark[2]);
    hsvToRgb(hue2, 0.3f + 0.1f * static_cast<float>(index % 5), 1.0f, light[0], light[1], light[2]);
    const float brightest = std::max({dark[0], dark[1], dark[2], light[0], light[1], light[2]});
    for (int i = 0; i < 3; ++i) {
        dark[i] /= brightest;
        light[i] /= brightest;
    }
    if (index % 3 == 0) return {light, dark};
    return {dark, light};
}

// Sets only the glide's targets; the old pair stays as its start.
void SingleColorEffect::drawNewColors() {
    for (float& c : color1_) c = randomFloat();
    for (float& c : color2_) c = randomFloat();
}

void SingleColorEffect::setup() {
    StandardEffect::setup();
    if (foreground_ == 0) drawNewColors();
    colorChangeStart_ = 0;
}

void SingleColorEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "SwapColors")); }

void SingleColorEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    if (foreground_ != 0) {
        loadColorForShader(*program, color1_, color2_);
        return;
    }
    const float c = std::min(1.0f, (t() - colorChangeStart_) / glideSeconds);
    Color from, to;
    for (int i = 0; i < 3; ++i) {
        from[i] = lerpFloat(color1Old_[i], color1_[i], c);
        to[i] = lerpFloat(color2Old_[i], color2_[i], c);
    }
    loadColorForShader(*program, from, to);
    // Runs after the upload, so the target has been shown in full; it then becomes the start of
    // the next glide, which avoids a jump.
    if (c >= 1) {
        colorChangeStart_ = t();
        color1Old_ = color1_;
        color2Old_ = color2_;
        drawNewColors();
    }
}

// Copies the glide but not foreground_. Two gliding effects match only while their t() agrees, and
// each draws its own random targets later, so staying in step needs repeated copying.
void SingleColorEffect::copyColors(const SingleColorEffect& other) {
    colorChangeStart_ = other.colorChangeStart_;
    color1_ = other.color1_;
    color2_ = other.color2_;
    color1Old_ = other.color1Old_;
    color2Old_ = other.color2Old_;
}
