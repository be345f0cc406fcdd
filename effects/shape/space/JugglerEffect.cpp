/*
 * Draws the picture as soft discs spaced evenly in phase along a path. Touches set a shared angle
 * and its speed, draw() advances that angle, and ballCentre turns it into a place for each ball,
 * which SoftDisc makes into a triangle fan. The balls go through alphaShader_ and not shader(),
 * yet draw() needs both and does nothing until createShader has supplied them. Touches and drawing
 * share their state through atomics.
 */
#include "effects/shape/space/JugglerEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/shape/space/SoftDisc.h"
#include "effects/time/StateLine.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(JugglerEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return JugglerEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        JugglerEffect::multiEffectSetupWithParent(parent);
                    }));

EffectList JugglerEffect::multiEffectList() {
    return {std::make_shared<JugglerEffect>("shape", AttributeValue("circle")),
            std::make_shared<JugglerEffect>("shape", AttributeValue("figure 8")),
            std::make_shared<JugglerEffect>("shape", AttributeValue("lissajous")),
            std::make_shared<JugglerEffect>("ballCount", AttributeChoices{2, 3, 4, 5, 6}),
            std::make_shared<JugglerEffect>("ballSize", AttributeChoices{1, 0.35, 0.2})};
}

void JugglerEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    parent.setAttributes({{"ballCount", 5}, {"shape", "circle"}, {"moving", "yes"}, {"ballSize", 0.35}});
}

std::shared_ptr<Background> JugglerEffect::defaultBackground() { return Background::backgroundByClassName("Background"); }

void JugglerEffect::createShader() {
    StandardEffect::createShader();
    alphaShader_ = Shader::shaderWithName("MosaicZoomPlain");
    angleVel_ = 1;
}

int JugglerEffect::ballCount() const {
    // A count outside what the choices offer (a hand-edited favourite) keeps the group's five.
    const double n = optionNumber("ballCount", 5);
    // The range is tested before the cast, since casting a NaN or a huge number to int is
    // undefined; a NaN fails the comparisons and gives 5. Fractions are cut, so 2.7 gives 2. The
    // result is at least 1, which ballCentre needs because it divides by n.
    return n >= 1 && n <= 100 ? static_cast<int>(n) : 5;
}

float JugglerEffect::ballSize() const {
    const double r = optionNumber("ballSize", 0.35);
    return r > 0 && r <= 10 ? static_cast<float>(r) : 0.35f;
}

platform::Point JugglerEffect::ballCentre(const std::string& shape, float angle, int i, int n, float maxX,
                                          float maxY) {
    const float a = angle + static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(n);
    if (shape == "circle") return {0.65f * std::cos(a), 0.65f * std::sin(a)};
    if (shape == "figure 8") {
        const float s = std::sin(a), d = 1 + s * s;
        return {s * std::cos(a) / d, std::cos(a) / d};
    }
    // With 2.2 turns across for one turn up, this curve closes after five turns of the angle.
    // Wrapping angle_ at 2 pi would therefore make the balls jump on this path.
    return {0.65f * maxX * std::cos(2.2f * a), 0.65f * maxY * std::sin(a)};
}

float JugglerEffect::flickSpeed(platform::Point last, float dx, float dy) {
    const float distance = std::hypot(last.x, last.y);
    // The negated comparison also turns a NaN distance into 0.
    if (!(distance > 1e-8f) || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
    // The cross product over the distance is the part of the flick at right angles to the radius,
    // positive anticlockwise; a flick straight outwards gives 0. From (0.5, 0) a flick of (0.2,
    // 0.3) gives 0.5 * 0.3 / 0.5 = 0.3.
    return (last.x * dy - last.y * dx) / distance;
}

void JugglerEffect::draw() {
    if (!shader() || !alphaShader_) return;
    loadAttribs();
    Shader& program = *alphaShader_;
    loadAttribsForShader(program);
    if (optionIs("moving", "yes")) angle_ = angle_ + dt() * angleVel_;
    const std::string shape = optionText("shape");
    const int n = ballCount();
    const float radius = ballSize(), mx = maxX(), my = maxY();
    float positions[2 * SoftDisc::vertexCount], tcoords[2 * SoftDisc::vertexCount];
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SoftDisc::beginAlphas(program);
    for (int i = 0; i < n; ++i) {
        const platform::Point c = ballCentre(shape, angle_, i, n, mx, my);
        // Every ball shows the same central disc of the picture, one unit across whatever its size.
        SoftDisc::fan(c.x, c.y, 0, 2, radius, 0.5f, 0.5f, 0.5f / mx, 0.5f / my, positions, tcoords);
        glEnable(GL_BLEND);
        drawArrays(GL_TRIANGLE_FAN, positions, tcoords, SoftDisc::vertexCount);
        glDisable(GL_BLEND);
    }
    SoftDisc::endAlphas(program);
    glDisable(GL_DEPTH_TEST);
}

void JugglerEffect::tapAtPoint(platform::Point point) {
    // On the circle this puts ball 0 on the ray from the centre to the finger, and the zero speed
    // makes draw() leave it there.
    angle_ = std::atan2(point.y, point.x);
    angleVel_ = 0;
    dragging_ = true;
    lastX_ = point.x;
    lastY_ = point.y;
}

void JugglerEffect::dragDoneWithDx(float dx, float dy) {
    // A release with no tap before it leaves the speed alone.
    if (dragging_) angleVel_ = flickSpeed({lastX_, lastY_}, dx, dy);
    dragging_ = false;
}

std::string JugglerEffect::stateDescription() const {
    return stateLine({{"balls", ballCount()}, {"angleVel", angleVel_}});
}
