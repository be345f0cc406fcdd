/*
 * Makes pixels near a key colour transparent and blends the picture over what is already drawn.
 * The key is one value shared by all instances behind a lock; setup resets it, and a tap or a menu
 * cell's corner sample replaces it. Both replacements happen after the uniforms are loaded, so
 * they show from the next load onwards.
 */
#include "effects/filters/ChromaKeyEffect.h"

#include <GLES2/gl2.h>

#include <mutex>

#include "effects/filters/PictureSample.h"
#include "engine/layers/Background.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(ChromaKeyEffect, StandardEffect);

namespace {

// Alpha follows the RGB distance to the key: 0 up to 0.1, 1 from 0.2, and 0.5 at 0.15, which gives
// soft edges.
constexpr const char* chromaKeySource = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float thresholdSensitivity;
uniform float smoothing;
uniform vec3 colorToReplace;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float alpha = smoothstep(thresholdSensitivity, thresholdSensitivity + smoothing, distance(c.rgb, colorToReplace));
    gl_FragColor = vec4(c.rgb, alpha);
}
)glsl";

// Set on the render queue by draws and set-ups of every instance.
std::mutex keyLock;
PictureColor key = ChromaKeyEffect::defaultKey;

constexpr int cornerSide = 10;

} // namespace

PictureColor ChromaKeyEffect::keyColor() {
    std::lock_guard lock(keyLock);
    return key;
}

void ChromaKeyEffect::setKeyColor(PictureColor colour) {
    std::lock_guard lock(keyLock);
    key = colour;
}

std::shared_ptr<Background> ChromaKeyEffect::defaultBackground() {
    return Background::backgroundByClassName("EffectBackground");
}

void ChromaKeyEffect::setup() {
    StandardEffect::setup();
    // The key belongs to the class, so setting up any instance also drops the colour chosen in
    // another.
    setKeyColor(defaultKey);
}

void ChromaKeyEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, chromaKeySource));
}

std::optional<PictureColor> ChromaKeyEffect::cornerColor() {
    PictureColor sum;
    for (int i = 0; i < cornerSide; ++i)
        for (int j = 0; j < cornerSide; ++j) {
            // Each sample in the middle of its step: a row at the very edge (1) would be read from
            // the picture's opposite edge.
            const float u = (static_cast<float>(i) + 0.5f) / 320, v = 1 - (static_cast<float>(j) + 0.5f) / 480;
            const auto colour = pictureColorAt(*this, {u, v});
            // One unreadable sample gives up the whole patch, so the caller keeps the old key
            // instead of taking a partial mean.
            if (!colour) return std::nullopt;
            sum.red += colour->red;
            sum.green += colour->green;
            sum.blue += colour->blue;
        }
    constexpr float samples = cornerSide * cornerSide;
    return PictureColor{sum.red / samples, sum.green / samples, sum.blue / samples};
}

void ChromaKeyEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (const std::shared_ptr<Shader>& program = shader()) {
        // Copied once under the lock, so the three components uploaded below belong to the same
        // colour.
        const PictureColor colour = keyColor();
        glUniform1f(program->uniformWithNameQuiet("thresholdSensitivity"), thresholdSensitivity);
        glUniform1f(program->uniformWithNameQuiet("smoothing"), smoothing);
        glUniform3f(program->uniformWithNameQuiet("colorToReplace"), colour.red, colour.green, colour.blue);
    }
    // A menu cell (for a grouped effect, the group's cell) demonstrates the key on its own.
    if (gotSourceData() && !parentEffect().fullScreen() && t() > 1) {
        // Restarting the clock makes the next sample wait another second, even if this one finds
        // no colour.
        setT(0);
        if (const std::optional<PictureColor> corner = cornerColor()) setKeyColor(*corner);
    }
}

void ChromaKeyEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    standardDraw();
    glDisable(GL_BLEND);
    // Read after the drawing is done and blending is off again; without a tap's colour the key
    // stays as it is.
    if (const std::optional<PictureColor> colour = tap_.takeColor(*this)) setKeyColor(*colour);
}

std::string ChromaKeyEffect::directions() { return platform::localized("Tap to select a background color."); }
