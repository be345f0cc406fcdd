/*
 * Colours the picture through a small lookup texture built from a list of colour stops. The stops
 * come from a fixed table, from a seeded generator or from the red preset, and initWithColors
 * stores them along with the segment count. At draw time loadAttribs calls writeTexture, which
 * bakes the stops only if the texture has no content yet, and then binds the map on texture unit 1
 * beside the picture. Stops, count and power therefore have to be in place before the first draw.
 */
#include "effects/color/ThermalEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/color/HalvricRainbowEffect.h"
#include "effects/color/HalvricRandomEffect.h"
#include "effects/color/HalvricSweepEffect.h"
#include "effects/color/ThermalStops.h"
#include "engine/effect/ColorMapEffect.h"
#include "engine/effect/MultiChooserEffect.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/SeededRandom.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

VANTOR_REGISTER_CLASS(ThermalEffect, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&ThermalEffect::multiEffectList))
    .classOperation(onePassLookOperationName, true);

namespace {

// The weights add up to 1, so a grey keeps its own level.
float luma(const ThermalEffect::Color& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

// Clamping comes first because converting an out-of-range float to an integer type is undefined.
// The product is cut, not rounded: 0.5 gives 127.
std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

} // namespace

// Starts from the first table row, so an effect made without further calls already has a usable
// map. The table must not be empty.
ThermalEffect::ThermalEffect() {
    const ThermalStopRow& first = thermalStopRows().front();
    initWithColors(first.thermal, first.thermalCount);
}

void ThermalEffect::initWithColors(std::vector<Color> stops, int count) {
    colors_ = std::move(stops);
    colorCount_ = count;
    // Goes back to a straight blend, so a caller wanting another power has to set it after this
    // call.
    power_ = 1;
}

std::shared_ptr<ThermalEffect> ThermalEffect::withRandomColorsWithSeed(std::int32_t seed) {
    auto effect = std::make_shared<ThermalEffect>();
    effect->seed_ = seed;
    // Each look depends on the exact order of the draws below: count, then hue, saturation and
    // value per stop, then power. Adding or moving a draw changes the map of every seed.
    SeededRandom random(static_cast<unsigned>(seed));
    const int m = 4 + random.next() % 4;
    std::vector<Color> stops(static_cast<std::size_t>(m));
    for (Color& stop : stops) {
        const float hue = static_cast<float>(random.next() % 360);
        const float saturation = random.nextFloat();
        const float value = random.nextFloat();
        hsvToRgb(hue, saturation, value, stop[0], stop[1], stop[2]);
    }
    // A bubble sort from dark to bright. At most 7 stops need at most 6 passes, so 10 are enough.
    for (int pass = 0; pass < 10; ++pass)
        for (int i = 0; i + 1 < m; ++i)
            if (luma(stops[static_cast<std::size_t>(i)]) > luma(stops[static_cast<std::size_t>(i) + 1]))
                std::swap(stops[static_cast<std::size_t>(i)], stops[static_cast<std::size_t>(i) + 1]);
    float largest = 0;
    for (const Color& stop : stops) largest = std::max({largest, stop[0], stop[1], stop[2]});
    // One common divisor brings the largest channel to 1 and keeps the order by brightness. The
    // test avoids dividing by zero when all stops are black.
    if (largest > 0)
        for (Color& stop : stops)
            for (float& c : stop) c /= largest;
    stops.push_back(stops.front());
    // The m sorted stops bound m - 1 segments: with 5 stops the count is 4, and the map ends on
    // stop 4, the brightest.
    effect->initWithColors(std::move(stops), m - 1);
    effect->power_ = 1 + 4 * random.nextFloat();
    // A quarter of the generated maps are nearly stepped.
    if (effect->power_ > 4) effect->power_ = 100;
    return effect;
}

std::shared_ptr<ThermalEffect> ThermalEffect::redThermalEffect() {
    auto effect = std::make_shared<ThermalEffect>();
    effect->initWithColors(redThermalStops(), 2);
    return effect;
}

EffectList ThermalEffect::multiEffectList(const std::string& receiver) {
    // One function serves both groups; the receiver's class decides which half of each table row
    // is used and which extra looks close the list.
    const bool rainbow = platform::ClassRegistry::shared().isKindOfClass(receiver, "HalvricRainbowEffect");
    EffectList list{std::make_shared<MultiChooserEffect>()};
    for (const ThermalStopRow& row : thermalStopRows()) {
        std::shared_ptr<ThermalEffect> look;
        if (rainbow) {
            look = std::make_shared<HalvricRainbowEffect>();
            look->initWithColors(row.rainbow, row.rainbowCount);
        } else {
            look = std::make_shared<ThermalEffect>();
            look->initWithColors(row.thermal, row.thermalCount);
        }
        list.push_back(look);
    }
    if (rainbow) {
        list.push_back(std::make_shared<HalvricSweepEffect>());
        list.push_back(std::make_shared<HalvricRandomEffect>());
    } else {
        list.push_back(ColorMapEffect::withArg("map-solarize.png"));
    }
    return list;
}

std::vector<std::uint8_t> ThermalEffect::bakeMap(const std::vector<Color>& stops, int count, float power,
                                                  bool cyclic) {
    std::vector<std::uint8_t> texels(mapWidth * 4, 0);
    // The texels stay all zero here. With no stops, last would be -1 and the clamp below would
    // have an invalid range.
    if (stops.empty() || count <= 0) return texels;
    const int last = static_cast<int>(stops.size()) - 1;
    // Clamping the index makes a list shorter than the count asks for repeat its last stop instead
    // of reading past the end.
    auto stop = [&](int k) -> const Color& { return stops[static_cast<std::size_t>(std::clamp(k, 0, last))]; };
    for (int i = 0; i < mapWidth; ++i) {
        // A cyclic map divides by 32, so x stays below count and the step after the last texel
        // leads back to the first. An open map divides by 31, so its last texel lands exactly on
        // the final stop: with 2 segments, texel 31 gives x = 2.
        const float x = cyclic ? static_cast<float>(i) / mapWidth * static_cast<float>(count)
                               : static_cast<float>(i) / (mapWidth - 1) * static_cast<float>(count);
        const int k = static_cast<int>(x);
        Color colour;
        if (!cyclic && k >= count) {
            colour = stop(count);
        } else {
            // A power above 1 holds the segment's first colour longer: halfway along, power 4
            // mixes in only 0.0625 of the next stop, and power 100 practically none until the
            // segment's end.
            const float f = std::pow(x - static_cast<float>(k), power);
            const Color& next = cyclic && k + 1 == count ? stop(0) : stop(k + 1);
            for (int c = 0; c < 3; ++c) colour[c] = stop(k)[c] * (1 - f) + next[c] * f;
        }
        std::uint8_t* texel = texels.data() + 4 * i;
        for (int c = 0; c < 3; ++c) texel[c] = toByte(colour[c]);
        texel[3] = 255;
    }
    return texels;
}

void ThermalEffect::setup() {
    StandardEffect::setup();
    rainbowTexture_ = Texture::cachedTexture();
}

void ThermalEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "Halvric")); }

void ThermalEffect::writeTexture() {
    // A non-zero nameCheck ends the call before any baking, so later draws cost nothing here. It
    // also means that new stops do not reach a map that is already written.
    if (!rainbowTexture_ || rainbowTexture_->nameCheck() != 0) return;
    if (rainbowTexture_->name() == 0) return;
    const std::vector<std::uint8_t> texels = bakeMap(colors_, colorCount_, power_, halvric_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    rainbowTexture_->loadWithPixels(texels.data(), mapWidth, 1);
}

void ThermalEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    writeTexture();
    // The sampler takes the unit's index, 1, not the GL_TEXTURE1 constant.
    glUniform1i(program->uniformWithNameQuiet("s_mapTexture"), 1);
    // Keeps only the fraction, for negative phases too: 2.25 gives 0.25 and -0.25 gives 0.75.
    glUniform1f(program->uniformWithNameQuiet("offset"), phase_ - std::floor(phase_));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, rainbowTexture_ ? rainbowTexture_->name() : 0);
    // GL's default minifying filter needs mipmaps; GL_LINEAR does without them and also smooths
    // the steps between the 32 texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
