/*
 * Tints the picture by reading a gradient texture at an offset worked out per pixel, with one
 * program for each layout and one texture for each gradient. setup and createShader fill the two
 * tables; loadAttribs then picks an entry from both by the current attributes, advances the phase
 * and binds the gradient beside the picture. Touches change the phase or its speed, which the next
 * loadAttribs takes up.
 */
#include "effects/filters/RainbowEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <mutex>

#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFunctions.h"

VANTOR_REGISTER_CLASS(RainbowEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return RainbowEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        RainbowEffect::multiEffectSetupWithParent(parent);
                    }));

namespace {

// Where along the gradient each pixel sits, for each layout.
constexpr const char* layoutOffsets[RainbowEffect::layoutCount] = {
    "atan(p.y, p.x) / 3.14159265",                 // rays around the centre
    "atan(p.y, p.x) / 3.14159265 + length(p.xy)", // a spiral
    "length(p.xy)",                                 // rings
    "max(abs(p.x), abs(p.y))",                      // squares
    "p.x",                                          // vertical bands
    "p.y",                                          // horizontal bands
};

// Splices the layout's expression, which may use p, into the shader text, so each layout becomes a
// program of its own. The offset is halved before the lookup: for the rays it runs from -1 to 1,
// which then spans exactly one repeat of the gradient, so its two ends meet without a seam. val is
// half the channel sum, so a white pixel brightens the gradient by 1.5 and a black one stays
// black.
std::string layoutSource(const char* offset) {
    return std::string(R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_rainbow;
uniform highp float phase;
uniform float saturation;
varying vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 p = positionVarying;
    highp float offset = )glsl") +
           offset + R"glsl(;
    vec4 c = texture2D(s_texture, tcoordVarying);
    float val = 0.5 * (c.r + c.g + c.b);
    vec4 r = texture2D(s_rainbow, vec2(offset * 0.5 + phase, 0.0));
    gl_FragColor = vec4(mix(c.rgb, r.rgb * val, saturation), 1.0);
}
)glsl";
}

// The gradients are read once and kept for the whole run, shared by every instance.
std::mutex gradientsLock;
std::array<unsigned, RainbowEffect::gradientCount> loadedGradients{};

std::array<unsigned, RainbowEffect::gradientCount> gradientTextures() {
    std::lock_guard lock(gradientsLock);
    for (int i = 0; i < RainbowEffect::gradientCount; ++i) {
        unsigned& name = loadedGradients[static_cast<std::size_t>(i)];
        // Entries that are still 0, GL's name for no texture, are loaded here, so a load that gave
        // 0 is tried again at the next setup.
        if (name == 0) name = loadBundleTexture(RainbowEffect::gradientNames()[static_cast<std::size_t>(i)]);
    }
    return loadedGradients;
}

} // namespace

const std::array<const char*, RainbowEffect::gradientCount>& RainbowEffect::gradientNames() {
    static const std::array<const char*, gradientCount> names = {"rainbow.png", "rgbgradient.png", "redwhiteblue.png"};
    return names;
}

std::shared_ptr<RainbowEffect> RainbowEffect::withAttribute(std::string name, AttributeChoices choices) {
    auto effect = std::make_shared<RainbowEffect>();
    effect->attributeName_ = std::move(name);
    effect->attributeChoices_ = std::move(choices);
    return effect;
}

EffectList RainbowEffect::multiEffectList() {
    // The choices are indices into the gradients and the layouts, so these lists must change
    // together with gradientCount and layoutCount.
    return {withAttribute("texture", {0, 1, 2}), withAttribute("shader", {0, 1, 2, 3, 4, 5})};
}

void RainbowEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    auto main = std::make_shared<RainbowEffect>();
    parent.setMainEffect(main);
    parent.setCurrentEffect(main);
    parent.setAllChildrenGetTouches(false);
    parent.setAttributes({{"texture", 0}, {"shader", 0}});
}

void RainbowEffect::setup() {
    StandardEffect::setup();
    textures_ = gradientTextures();
    // A fifth of a gradient repeat a second, so the untouched drift comes round every 5 seconds.
    phaseVel_ = 0.2f;
}

void RainbowEffect::createShader() {
    for (int i = 0; i < layoutCount; ++i)
        shaders_[static_cast<std::size_t>(i)] = Shader::shaderWithVertexName(
            "SimpleTextureWithPosition", std::nullopt, std::nullopt, layoutSource(layoutOffsets[i]));
    setShader(shaders_[0]);
}

int RainbowEffect::attributeIndex(const char* name, int count) const {
    const auto found = attributes_.find(name);
    const double value = found == attributes_.end() ? -1 : found->second.number();
    // The test is negated so that NaN, which fails every comparison, also falls back to 0. The
    // range is checked before the cast because casting a double that doesn't fit an int is
    // undefined. With a count of 3, 2.7 gives index 2 and 3 gives 0.
    if (!(value >= 0) || value >= count) return 0;
    return static_cast<int>(value);
}

void RainbowEffect::loadAttribs() {
    // The layout is chosen before the base loadAttribs so that the base works with this frame's
    // program. A layout without a program leaves the previous one in place.
    if (auto layout = shaders_[static_cast<std::size_t>(attributeIndex("shader", layoutCount))]) setShader(layout);
    rainbowTexture_ = textures_[static_cast<std::size_t>(attributeIndex("texture", gradientCount))];
    StandardEffect::loadAttribs();
    phase_ = std::fmod(phase_ + phaseVel_ * dt(), 1.0f);
    // fmod keeps the sign of its first operand, so a backward drift needs this lift: 0.1 - 0.3 =
    // -0.2 becomes 0.8. Keeping the phase below 1 also keeps its float precision over a long run.
    if (phase_ < 0) phase_ += 1;
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1i(program->uniformWithNameQuiet("s_rainbow"), 1);
    glUniform1f(program->uniformWithNameQuiet("phase"), phase_);
    glUniform1f(program->uniformWithNameQuiet("saturation"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, rainbowTexture_);
    // Offset and phase together can leave 0 to 1, so the gradient has to repeat. Unit 0 is made
    // active again afterwards so that later binds don't replace the gradient on unit 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glActiveTexture(GL_TEXTURE0);
}

void RainbowEffect::tapAtPoint(platform::Point p) {
    // The shader halves the offset, so this phase cancels an offset equal to p.x and brings the
    // gradient's start there. For p.x = 0.6 it is -0.3, which the next loadAttribs wraps to 0.7
    // before use.
    phase_ = -0.5f * p.x;
    phaseVel_ = 0;
}

void RainbowEffect::dragDoneWithDx(float dx, float /*dy*/) {
    // A NaN speed would spoil the phase for good, as each frame adds to the last one's value.
    if (std::isfinite(dx)) phaseVel_ = -0.5f * dx;
}
