/*
 * Keeps the source table on the CPU, bakes an adjusted copy into a lookup texture and draws the
 * picture through it. setup chooses a table picture or a seeded table, loadAttribs binds the
 * lookup on unit 1 and calls adjustTexture, and draw then sends the quad. BakeState tells whether
 * a bake is due: a sequence of 0 forces one while adjustments exist, and needToLoadTexture or
 * bakedWithMods calls for the plain table when they do not. The texture's load block shares that
 * state.
 */
#include "engine/effect/ColorMapEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/ColorMapBake.h"
#include "engine/effect/ColorMapGenerator.h"
#include "engine/effect/ColorMapMultiEffectList.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/GlobalMods.h"
#include "engine/render/BlockTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"

VANTOR_REGISTER_CLASS(ColorMapEffect, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&colorMapEffectMultiEffectList));

ColorMapEffect::ColorMapEffect() = default;

ColorMapEffect::~ColorMapEffect() = default;

// Only records the file name; the textures are made in setup, which uses the picture as long as
// the name is not empty.
std::shared_ptr<ColorMapEffect> ColorMapEffect::withArg(const std::string& file) {
    auto effect = std::make_shared<ColorMapEffect>();
    effect->textureArg_ = file;
    return effect;
}

std::shared_ptr<ColorMapEffect> ColorMapEffect::withRandomSeed(std::int32_t seed) {
    auto effect = std::make_shared<ColorMapEffect>();
    effect->seed_ = seed;
    return effect;
}

std::int32_t ColorMapEffect::sequence() const { return bake_->sequence; }

void ColorMapEffect::markStale() { bake_->sequence = 0; }

void ColorMapEffect::setMapData(std::vector<std::uint8_t> data) { mapData_ = std::move(data); }

void ColorMapEffect::setTextureSize(int width, int height) {
    textureWidth_ = width;
    textureHeight_ = height;
}

void ColorMapEffect::makeLookupTexture() {
    texture_ = BlockTexture::cachedBlockTexture();
    // A re-created texture (first use, or after a flush) must receive the table even when
    // the adjustments have not changed.
    texture_->setLoadBlock([bake = bake_] {
        bake->sequence = 0;
        bake->needToLoadTexture = true;
        return true;
    });
}

void ColorMapEffect::useTableFile(const std::string& file) {
    fileTexture_ = TextureFile::cachedTextureFile(file);
    // sourceTable reads the picture's pixels through data(), so the file texture is asked to save
    // them.
    fileTexture_->setSaveData(true);
}

void ColorMapEffect::setup() {
    StandardEffect::setup();
    makeLookupTexture();
    if (!textureArg_.empty()) {
        useTableFile(textureArg_);
    } else {
        // A virtual call, so a derived class can supply its own table through setMapData.
        generateData();
    }
}

void ColorMapEffect::setupWithArg(const std::string& file) {
    StandardEffect::setup();
    textureArg_ = file;
    makeLookupTexture();
    useTableFile(file);
    bake_->sequence = 0;
}

void ColorMapEffect::generateData() {
    markStale();
    mapData_ = seededColorMap(seed_);
}

std::string ColorMapEffect::description() const {
    return "ColorMapEffect(" + (textureArg_.empty() ? std::string("?") : textureArg_) + ")";
}

void ColorMapEffect::createShader() {
    setShader(Shader::shaderWithVertexName("ColorMap", "ColorMap"));
    // 256 x 16 makes the 4,096 entries of the table; adjustTexture multiplies the two and skips
    // the bake if the source has fewer than four bytes for each.
    setTextureSize(256, 16);
}

bool ColorMapEffect::lookupLoaded() {
    if (!texture_ || !texture_->loaded()) return false;
    return !fileTexture_ || (fileTexture_->loaded() && fileTexture_->name() != 0);
}

// The result points into data held elsewhere, so it is good only until that data is replaced.
const std::vector<std::uint8_t>* ColorMapEffect::sourceTable() {
    if (!mapData_.empty()) return &mapData_;
    if (fileTexture_ && !fileTexture_->data().empty()) return &fileTexture_->data();
    return nullptr;
}

void ColorMapEffect::loadAttribs() {
    // Clearing the stamp makes the bake run once the texture and its picture have arrived, even if
    // the adjustments have not moved since.
    if (!lookupLoaded()) bake_->sequence = 0;
    StandardEffect::loadAttribs();
    if (const auto& program = shader()) glUniform1i(program->uniformWithNameQuiet("s_mapTexture"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture_ ? texture_->name() : 0);
    adjustTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

bool ColorMapEffect::bindTableOnUnit(unsigned unit) {
    if (!lookupLoaded()) {
        bake_->sequence = 0;
        return false;
    }
    // The bake uploads on unit 1, where the effect may keep a texture of its own.
    GLint unitOne = 0;
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &unitOne);
    adjustTexture();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(unitOne));
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_->name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void ColorMapEffect::adjustTexture() {
    const std::shared_ptr<EffectMods> mods = effectMods();
    BakeState& bake = *bake_;
    // Without adjustments the stamp is 0, which is also the stale mark, so adjustments that appear
    // later are not mistaken for already baked ones.
    const std::int32_t stamp = mods ? mods->sequence() : 0;
    if (mods && bake.sequence != 0 && bake.sequence == stamp) return;
    // Without adjustments only a fresh texture or an earlier adjusted bake needs the plain table.
    if (!mods && !bake.needToLoadTexture && !bake.bakedWithMods) return;
    if (!lookupLoaded()) return;
    const std::vector<std::uint8_t>* source = sourceTable();
    const int entries = textureWidth_ * textureHeight_;
    if (!source || entries <= 0 || source->size() < static_cast<std::size_t>(entries) * 4) return;

    std::vector<std::uint8_t> baked(static_cast<std::size_t>(entries) * 4);
    if (mods) {
        const ColorMapAdjustments adjustments = ColorMapAdjustments::fromMods(*mods);
        bakeColorMap(source->data(), baked.data(), entries, &adjustments);
    } else {
        bakeColorMap(source->data(), baked.data(), entries, nullptr);
    }
    texture_->loadWithPixels(baked.data(), textureWidth_, textureHeight_);
    // The state changes only after the upload, so each early return above leaves a due bake
    // pending for the next call.
    bake.sequence = stamp;
    bake.needToLoadTexture = false;
    bake.bakedWithMods = mods != nullptr;
}

void ColorMapEffect::globalQuad(float x, float y, float rotation, int flipHorizontal, float out[8]) {
    const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
    const float flip = static_cast<float>(flipHorizontal);
    if (rotation == 0.5f) {
        for (int i = 0; i < 4; ++i) {
            out[2 * i] = quad[2 * i] * flip;
            out[2 * i + 1] = quad[2 * i + 1];
        }
        return;
    }
    // Rotation 0 turns by 45 degrees and 1 by -45; within that range the cosine stays positive, so
    // only the sine needs fabs below.
    const float a = (0.5f - rotation) * std::numbers::pi_v<float> / 2;
    const float c = std::cos(a), s = std::sin(a);
    // The smallest scale at which the turned quad still contains the view: a square at 45 degrees
    // needs 2 x 0.7071, about 1.414, and no turn gives 1.
    const float k = std::max((std::fabs(s) * y + c * x) / x, (c * y + std::fabs(s) * x) / y);
    for (int i = 0; i < 4; ++i) {
        const float px = quad[2 * i], py = quad[2 * i + 1];
        // The mirror comes after the turn, so it also reverses the way the picture leans.
        out[2 * i] = k * (px * c + py * s) * flip;
        out[2 * i + 1] = k * (-px * s + py * c);
    }
}

void ColorMapEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const std::shared_ptr<GlobalMods> global = EffectEnvironment::current()->globalMods();
    if (!effectMods() && !(global && global->needsColorMap())) {
        standardDraw();
        return;
    }
    // The fallback of 1 avoids dividing by a zero width.
    const float ratio = size().width > 0 ? size().height / size().width : 1;
    float tcoords[8];
    getTextureCoords(tcoords, ratio, global ? global->flipVertical() : 1);
    float quad[8];
    globalQuad(maxX(), maxY(), global ? global->rotation() : 0.5f, global ? global->flipHorizontal() : 1, quad);
    setPositions(quad, 2);
    setTcoords(tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
