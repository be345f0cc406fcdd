/*
 * Runs a threshold through the brightness range and turns it into the limits the LumSelect shader
 * uses. Each sweep is either a band or a wipe, picked at random when the last one ends. A finger
 * sets the threshold directly and suspends the sweep.
 */
#include "effects/filters/LumSelectEffect.h"

#include <GLES2/gl2.h>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(LumSelectEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void LumSelectEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "LumSelect"));
    select_ = true;
    inverted_ = false;
}

void LumSelectEffect::advanceSweep() {
    float elapsed = t() - startTime_;
    if (elapsed > sweepSeconds) {
        startTime_ = t();
        // Only a finished wipe toggles the inversion; a band leaves it alone.
        if (!select_) inverted_ = !inverted_;
        sweepDir_ = randomNext() % 2 == 1 ? 1 : -1;
        select_ = randomNext() % 2 == 0;
        elapsed = 0;
    }
    // At 0.3 of 1.5 seconds the threshold is 0.2 going up, or 0.8 going down.
    threshold_ = sweepDir_ > 0 ? elapsed / sweepSeconds : 1 - elapsed / sweepSeconds;
}

void LumSelectEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (!dragging_) advanceSweep();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    float low, high, highlight;
    if (select_) {
        // A band 0.1 wide: threshold 0.3 selects 0.3 to 0.4 with highlight 0.7, or 0 when
        // inverted.
        low = threshold_;
        high = threshold_ + 0.1f;
        highlight = inverted_ ? 0 : 1 - threshold_;
    } else {
        // A wipe covers 0 to the threshold going up, and the threshold to 1 going down.
        low = sweepDir_ > 0 ? 0 : threshold_;
        high = sweepDir_ >= 1 ? threshold_ : 1;
        highlight = 0;
    }
    glUniform1i(program->uniformWithNameQuiet("invert"), inverted_ ? 1 : 0);
    glUniform1f(program->uniformWithNameQuiet("minThreshold"), low);
    glUniform1f(program->uniformWithNameQuiet("maxThreshold"), high);
    glUniform3f(program->uniformWithNameQuiet("highlightColor"), highlight, highlight, highlight);
}

void LumSelectEffect::tapAtPoint(platform::Point p) {
    dragging_ = true;
    // Before the first draw the effect has no extents yet; it then counts as the unit square.
    const float extent = maxY() > 0 ? maxY() : 1;
    // Maps -extent..extent to 0..1, so y = 0.5 with extent 1 gives 0.75.
    threshold_ = (p.y / extent + 1) * 0.5f;
}

void LumSelectEffect::dragDoneWithDx(float /*dx*/, float /*dy*/) { dragging_ = false; }
