#include "effects/time/MinBlurEffect.h"

#include "effects/time/SharpAndBlurredProgram.h"

VANTOR_REGISTER_CLASS(MinBlurEffect, GaussianBlurEffect);

void MinBlurEffect::createCombineShader() {
    setCombineShader(sharpAndBlurredProgram("", "gl_FragColor = min(sharp, blurred);"));
}
