/*
 * Supplies the behaviour effects share: a clock stepped once per frame, cropped texture
 * coordinates, a compatibility test, a number label, favourites and saved state. Two process-wide
 * lists hold the effects; each is seeded on first use with one plain effect and handed out as a
 * copy, so callers walk it without the registries' lock. Needs for depth and source data are
 * recorded on the parent effect, which is the effect itself when it has none.
 */
#include "engine/effect/Effect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/EAGLView.h"
#include "engine/render/Shader.h"
#include "engine/render/TextTexture.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

VANTOR_REGISTER_ABSTRACT_CLASS(Effect, platform::Object);

namespace {

// The lock guards every other field, including the counter that numbers effects and the last frame
// stepped for the whole list.
struct Registries {
    std::recursive_mutex lock;
    bool effectsMade = false;
    bool embeddableMade = false;
    std::vector<std::shared_ptr<Effect>> effects;
    std::vector<std::shared_ptr<Effect>> embeddable;
    std::int32_t counter = 0;
    std::int64_t lastClassFrame = -1;
};

Registries& registries() {
    static Registries instance;
    return instance;
}

std::shared_ptr<Effect> makeSeedEffect(bool retina) {
    auto seed = std::make_shared<StandardEffect>();
    seed->setUseRetina(retina);
    seed->setup();
    seed->createShader();
    return seed;
}

// Puts a seed effect at the front of a list, once. The seed is built before the registries'
// lock is taken: building it compiles its shaders and makes its label texture under the GL lock,
// and a render pass, which holds the GL lock, lists and counts effects.
void seedOnce(Registries& r, bool& made, std::vector<std::shared_ptr<Effect>>& list, bool retina) {
    {
        std::lock_guard lock(r.lock);
        if (made) return;
    }
    // Declared before the second lock, so a thread that lost the race releases the lock first and
    // only then destroys its spare seed.
    auto seed = makeSeedEffect(retina);
    std::lock_guard lock(r.lock);
    if (made) return; // another thread seeded it meanwhile
    made = true;
    list.insert(list.begin(), std::move(seed));
}

// Both are called without the registries' lock held.
void makeEffectsList(Registries& r) { seedOnce(r, r.effectsMade, r.effects, true); }
void makeEmbeddableList(Registries& r) { seedOnce(r, r.embeddableMade, r.embeddable, false); }

bool anyBits(std::int32_t flags, std::int32_t mask) { return (flags & mask) != 0; }

// Only the texture's alpha is read: 0 gives half-opaque black and 1 gives opaque white, so the
// text stands on a dark box.
const char* const labelFragmentSource = R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying highp vec2 tcoordVarying;

void main() {
    float a = texture2D(s_texture, tcoordVarying).a;
    gl_FragColor = vec4(a, a, a, 0.5 + 0.5 * a);
}
)glsl";

} // namespace

Effect::Effect() : labelTexture_(TextTexture::textTexture()) {}

Effect::~Effect() = default;

// Both branches give 1 at 0.5, so the speed does not jump there. An adjustment of 0 stops the
// clock, 0.25 halves the speed and 1 gives e^2.25, about 9.5.
float Effect::speedFactor(float s) { return s <= 0.5f ? 2.0f * s : std::exp((s - 0.5f) * 4.5f); }

void Effect::advanceTime(float dt, std::int64_t frame) {
    // A repeated frame number is ignored, so an effect reached both through the list and directly
    // still moves once.
    if (frame == timeFrame_) return;
    if (effectMods_) dt *= speedFactor(effectMods_->speedAdjust());
    t_ += dt;
    // Holds the step after the speed adjustment, so dt() agrees with the change in t().
    dt_ = dt;
    timeFrame_ = frame;
}

void Effect::addEmbeddable() {
    if (!embeddable()) return;
    auto& r = registries();
    // Seeding comes before this method takes the lock, and it also puts the plain effect ahead of
    // those added here.
    makeEmbeddableList(r);
    std::lock_guard lock(r.lock);
    r.embeddable.push_back(shared_from_this());
}

void Effect::addEffect() {
    auto& r = registries();
    makeEffectsList(r);
    std::lock_guard lock(r.lock);
    // shared_from_this needs the effect to be owned by a shared_ptr already, so this cannot be
    // called from a constructor. Adding twice lists the effect twice.
    r.effects.push_back(shared_from_this());
}

void Effect::countEffects() {
    auto& r = registries();
    std::lock_guard lock(r.lock);
    // The first number is 1, which leaves 0 to mean an effect that was not counted and gets no
    // label.
    effectNumber_ = ++r.counter;
}

bool Effect::disabled() { return needsMotion() && !EffectEnvironment::current()->hasMotion(); }

bool Effect::needInterFrames() {
    if (!effectMods_) return false;
    auto second = effectMods_->secondEffect();
    // An effect set as its own second effect would otherwise call itself without end.
    return second && second.get() != this && second->needInterFrames();
}

bool Effect::needFlip() {
    auto environment = EffectEnvironment::current();
    return environment->drawingIntoDestFrameBuffer() && environment->yFlip() < 0;
}

void Effect::getTextureCoords(float coords[8], float aspectRatio, int flip) const {
    // Ratios here are height over width; an unset size counts as square.
    const float sourceRatio = size_.width > 0 ? size_.height / size_.width : 1.0f;
    getTextureCoords(coords, aspectRatio, sourceRatio, flip);
}

void Effect::getTextureCoords(float coords[8], float a, float r, int flip) {
    const float f = static_cast<float>(flip);
    float s0 = 0, s1 = 1, t0, t1;
    // A target taller than the source loses the sides: a = 2, r = 1 gives half = 0.25, so s runs
    // from 0.25 to 0.75 and t covers 0 to 1. Otherwise top and bottom are cropped. A flip of -1
    // swaps t0 and t1.
    if (a >= r) {
        const float half = a > 0 ? 0.5f * r / a : 0.5f;
        s0 = 0.5f - half;
        s1 = 0.5f + half;
        t0 = 0.5f - 0.5f * f;
        t1 = 0.5f + 0.5f * f;
    } else {
        const float half = r > 0 ? 0.5f * f * a / r : 0.5f * f;
        t0 = 0.5f - half;
        t1 = 0.5f + half;
    }
    const float pairs[8] = {s0, t0, s1, t0, s0, t1, s1, t1};
    std::copy(pairs, pairs + 8, coords);
}

bool Effect::supportsHighResolution(bool high) {
    // The second effect is asked with false, to which this base version answers true, so only an
    // override can refuse.
    if (high && effectMods_)
        if (auto second = effectMods_->secondEffect()) return second->supportsHighResolution(false);
    return true;
}

platform::Size Effect::renderTargetSize() const {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
}

bool Effect::isCompatibleWith(Effect& other) {
    if (other.disabled()) return false;
    // F belongs to this effect and G to the candidate, and the test is not symmetrical: F = 0x200
    // with G = 0x400 is refused by the first pair of masks, while the two swapped pass them all.
    const std::int32_t F = flags(), G = other.flags();
    if (anyBits(G, flagHiddenFromGrid)) return false;
    if (anyBits(F, 0x201) && anyBits(G, 0x401)) return false;
    if (anyBits(F, 0x2) && anyBits(G, 0x40a)) return false;
    if (anyBits(F, 0x800) && anyBits(G, 0x2232)) return false;
    if (anyBits(F, 0x438) && anyBits(G, 0x408)) return false;
    if (anyBits(F, 0x20) && anyBits(G, 0x20)) return false;
    if (anyBits(G, 0x1a4)) return false;
    if (anyBits(G, 0x2a32) && anyBits(F, 0x1000)) return false;
    return &other != this;
}

void Effect::doPostEffect(Effect& postEffect, TextureInterface* texture) {
    // These values stay on the post effect after the draw, so one shared between effects takes the
    // sizes of the last caller.
    postEffect.setFullSize(fullSize_);
    postEffect.setStableSize(stableSize_);
    postEffect.setSize(size_);
    postEffect.setScaleFactor(scaleFactor_);
    postEffect.setStableScaleFactor(stableScaleFactor_);
    postEffect.setFullScreen(fullScreen_);
    postEffect.setTapCount(0);
    if (texture) {
        // Unit 3 leaves the binding on unit 0 alone, and it is still the active unit when the post
        // effect starts drawing.
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, texture->name());
        postEffect.setSourceTextureUnit(3);
    } else {
        postEffect.setSourceTextureUnit(0);
    }
    postEffect.draw();
}

void Effect::encodeRestorableState(platform::KeyedArchiver& state) const {
    // Only a true value is written, and only under a unique name, since effects without one would
    // share a key. On restore a missing key leaves the current value.
    if (directionsDone_ && !uniqueName_.empty()) state.encodeBool(true, uniqueName_ + ".directionsDone");
}

void Effect::restoreState(const platform::KeyedUnarchiver& state) {
    const std::string key = uniqueName_ + ".directionsDone";
    if (state.containsValueForKey(key)) directionsDone_ = state.decodeBool(key);
}

void Effect::drawLabelAt(platform::Point point) {
    if (effectNumber_ == 0 || !labelTexture_) return;
    // One shader serves the labels of all effects and is made at the first draw, when a GL context
    // must be current.
    static std::shared_ptr<Shader> labelShader;
    if (!labelShader) labelShader = Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt,
                                                                 std::string(labelFragmentSource));
    // The text is made once, while the string is empty, so the number and letter must be set
    // before the first draw. Number 12 with letter b gives "12b".
    if (labelTexture_->string().empty()) {
        char text[32];
        if (effectLetter_ != 0)
            std::snprintf(text, sizeof text, "%d%c", effectNumber_, static_cast<char>(effectLetter_));
        else
            std::snprintf(text, sizeof text, "%d", effectNumber_);
        labelTexture_->setString(text);
    }
    if (!labelShader || !labelTexture_->loaded()) return;
    const unsigned name = labelTexture_->name();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float aspect = labelTexture_->aspectRatio();
    // An empty label or viewport has no extent to draw.
    if (name == 0 || viewport[2] <= 0 || viewport[3] <= 0 || !(aspect > 0)) return;
    const float W = static_cast<float>(viewport[2]), H = static_cast<float>(viewport[3]);
    // 65 / H in normalised units: the label is 32.5 pixels high.
    float h = 65.0f / H;
    // Dividing by the aspect, height over width, gives the width in units of H, and H / W turns it
    // into units of W. With H = 1000, W = 500 and aspect 0.5, h is 0.065 and w is 0.26, which is
    // 32.5 by 65 pixels.
    float w = h / aspect * H / W;
    if (scaleFactor_ == 1.0f) {
        h *= 0.5f;
        w *= 0.5f;
    }
    // Strip order is lower left, upper left, lower right, upper right, and the texture coordinates
    // below follow the same order.
    const float positions[8] = {point.x - w, point.y - h, point.x - w, point.y,
                                point.x,     point.y - h, point.x,     point.y};
    const float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    labelShader->useProgram();
    glUniform1i(labelShader->uniformWithNameQuiet("s_texture"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    Mat4 matrix = mat4Identity();
    // Element 5 scales y, so -1 mirrors the label about the middle of the viewport, its position
    // included.
    if (needFlip()) matrix[5] = -1;
    const Mat3 identity = mat3Identity();
    glUniformMatrix4fv(labelShader->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    glUniformMatrix3fv(labelShader->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(labelShader->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    const GLint position = labelShader->attributeWithNameQuiet("position");
    const GLint tcoord = labelShader->attributeWithNameQuiet("tcoord");
    // A missing attribute has location -1, which GL would reject. The arrays are client memory, so
    // they must live until the draw, and no buffer may be bound to GL_ARRAY_BUFFER or the pointers
    // would be read as offsets.
    if (position >= 0) {
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glEnableVertexAttribArray(position);
    }
    if (tcoord >= 0) {
        glVertexAttribPointer(tcoord, 2, GL_FLOAT, GL_FALSE, 0, tcoords);
        glEnableVertexAttribArray(tcoord);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    // The attribute pointers refer to arrays on this stack frame, so they are switched off before
    // it goes.
    if (position >= 0) glDisableVertexAttribArray(position);
    if (tcoord >= 0) glDisableVertexAttribArray(tcoord);
}

void Effect::setupForView(const EAGLView& view, platform::Size sceneSize) {
    const platform::Size bounds = view.bounds().size;
    size_ = fullSize_ = stableSize_ = bounds;
    stableScaleFactor_ = view.contentScaleFactor();
    // Scene width over view width: a view 200 wide showing a scene 800 wide gets 4. A view without
    // width gets 1.
    scaleFactor_ = bounds.width > 0 ? sceneSize.width / bounds.width : 1.0f;
    fullScreen_ = true;
}

void Effect::copySizeFrom(const Effect& other) {
    // All three sizes come from the other effect's current size, not from its full or stable size.
    size_ = fullSize_ = stableSize_ = other.size();
    stableScaleFactor_ = other.stableScaleFactor();
    scaleFactor_ = other.scaleFactor();
    fullScreen_ = other.fullScreen();
    scene_ = other.scene_;
}

platform::Size Effect::scaledStableSize() const {
    const float scale = stableScaleFactor_ == 0 ? 1.0f : stableScaleFactor_;
    return {stableSize_.width * scale, stableSize_.height * scale};
}

Effect& Effect::parentEffect() {
    // The lock is released on return, so the reference does not keep the parent alive; something
    // else must own it.
    if (auto parent = parentEffect_.lock()) return *parent;
    return *this;
}

void Effect::enableDepthTest() {
    glEnable(GL_DEPTH_TEST);
    // A nested effect marks its container, and nothing here clears the mark again.
    parentEffect().setNeedsDepth(true);
}

bool Effect::gotSourceData() {
    // The need is recorded before the answer is read, so asking counts as a request even when the
    // answer is false.
    parentEffect().setNeedsSourceData(true);
    return EffectEnvironment::current()->gotSourceData();
}

void Effect::needsAverage() { parentEffect().setNeedsSourceData(true); }

float Effect::average() {
    needsAverage();
    return EffectEnvironment::current()->average();
}

std::shared_ptr<Favorite> Effect::makeFavorite() {
    auto favorite = std::make_shared<Favorite>();
    favorite->setEffect(shared_from_this());
    // A copy, so that later changes to the effect's adjustments do not alter the favourite.
    if (effectMods_ && effectMods_->hasMods()) favorite->setMods(effectMods_->copy());
    return favorite;
}

std::shared_ptr<Effect> Effect::effectForFavorite(const Favorite&) { return shared_from_this(); }

bool Effect::matchesFavorite(const Favorite& favorite) {
    if (favorite.effect().get() != this) return false;
    const bool ownMods = effectMods_ && effectMods_->hasMods();
    // Stored adjustments that change nothing count as none: they match an effect without
    // adjustments of its own. If only one side has real adjustments and the favourite stores none,
    // the match fails.
    if (const auto& stored = favorite.mods()) {
        if (ownMods) return effectMods_->matches(*stored);
        return !stored->hasMods();
    }
    return !ownMods;
}

std::vector<std::shared_ptr<Effect>> Effect::effects() {
    auto& r = registries();
    makeEffectsList(r);
    std::lock_guard lock(r.lock);
    return r.effects;
}

std::vector<std::shared_ptr<Effect>> Effect::embeddableShaders() {
    auto& r = registries();
    makeEmbeddableList(r);
    std::lock_guard lock(r.lock);
    return r.embeddable;
}

std::shared_ptr<Effect> Effect::effectByClassName(const std::string& className) {
    for (auto& effect : effects())
        if (effect->realEffect().className() == className) return effect;
    return nullptr;
}

std::shared_ptr<Effect> Effect::effectByRestoreKey(const std::string& restoreKey) {
    for (auto& effect : effects())
        if (effect->restoreKey() == restoreKey) return effect;
    return nullptr;
}

void Effect::advanceTimeForEffects(float dt, std::int64_t frame) {
    std::vector<std::shared_ptr<Effect>> list;
    {
        auto& r = registries();
        std::lock_guard lock(r.lock);
        if (frame == r.lastClassFrame) return;
        // The frame is recorded even when no list exists yet, so a list made later in the same
        // frame is first stepped on the next one.
        r.lastClassFrame = frame;
        if (!r.effectsMade) return;
        list = r.effects;
    }
    // Stepping runs on the copy without the lock, so overrides of advanceTime do not hold up other
    // threads, and the copied pointers keep the effects alive meanwhile.
    for (auto& effect : list) effect->advanceTime(dt, frame);
}

std::int32_t Effect::effectCounter() {
    auto& r = registries();
    std::lock_guard lock(r.lock);
    return r.counter;
}

void Effect::resetRegistriesForTesting() {
    auto& r = registries();
    std::lock_guard lock(r.lock);
    // Clearing the flags makes the next use seed each list afresh. Effects still held elsewhere
    // keep their old numbers, which the restarted counter can give out again.
    r.effectsMade = r.embeddableMade = false;
    r.effects.clear();
    r.embeddable.clear();
    r.counter = 0;
    r.lastClassFrame = -1;
}
