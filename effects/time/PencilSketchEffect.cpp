/*
 * Supplies the final pass of an unsharp mask with a fragment program that compares the sharp
 * picture with its blurred copy. Two flags, fixed by withColor(), select the formula through
 * uniforms, so all variants run the same program text.
 */
#include "effects/time/PencilSketchEffect.h"

#include "effects/time/SharpAndBlurredProgram.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PencilSketchEffect, UnsharpMaskEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return PencilSketchEffect::multiEffectList(); }));

namespace {

// The ratios add a little to both sides, so that black over black is flat (1) rather than a
// division by zero, which GPUs answer with anything.
const char* const pencilDeclarations = R"glsl(
uniform float useColor;
uniform float useDivision;
const float darkest = 1.0 / 256.0;
)glsl";

// The colour branch wins, whatever useDivision says. For channel sums 1.5 sharp and 1.8 blurred,
// the difference gives 6 - 5.4 = 0.6 and the ratio about 0.83.
const char* const pencilBody = R"glsl(
    if (useColor > 0.5) {
        gl_FragColor = (sharp + darkest) / (blurred + darkest);
    } else {
        float s1 = sharp.r + sharp.g + sharp.b;
        float s2 = blurred.r + blurred.g + blurred.b;
        gl_FragColor = vec4(useDivision > 0.5 ? (s1 + darkest) / (s2 + darkest) : 4.0 * s1 - 3.0 * s2);
    }
)glsl";

} // namespace

std::shared_ptr<PencilSketchEffect> PencilSketchEffect::withColor(bool useColor, bool useDivision) {
    auto effect = std::make_shared<PencilSketchEffect>();
    effect->useColor_ = useColor;
    effect->useDivision_ = useDivision;
    return effect;
}

EffectList PencilSketchEffect::multiEffectList() {
    return {withColor(false, false), withColor(false, true), withColor(true, true)};
}

void PencilSketchEffect::createRenderShader() { setRenderShader(sharpAndBlurredProgram(pencilDeclarations, pencilBody)); }

void PencilSketchEffect::loadAttribsForShader(Shader& shader) {
    UnsharpMaskEffect::loadAttribsForShader(shader);
    // Only the render program declares the two flags; other programs loaded through this method
    // stop here.
    if (&shader != renderShader().get()) return;
    // The variants share one cached program, so each must upload its own flags again before
    // drawing.
    setUniform(shader, "useDivision", useDivision_ ? 1.0f : 0.0f);
    setUniform(shader, "useColor", useColor_ ? 1.0f : 0.0f);
}
