#include "effects/time/MaxBlurEffect.h"

#include "effects/time/SharpAndBlurredProgram.h"

VANTOR_REGISTER_CLASS(MaxBlurEffect, GaussianBlurEffect);

void MaxBlurEffect::createCombineShader() {
    setCombineShader(sharpAndBlurredProgram("", "gl_FragColor = max(sharp, blurred);"));
}
