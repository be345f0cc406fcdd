/*
 * Gives the Gaussian blur a combine program whose output is larger(sharp, blurred), so the blur
 * passes themselves stay in the base class.
 */
#include "effects/time/MaxBlurEffect.h"

#include "effects/time/ArithmeticMinMax.h"
#include "effects/time/SharpAndBlurredProgram.h"

VANTOR_REGISTER_CLASS(MaxBlurEffect, GaussianBlurEffect);

void MaxBlurEffect::createCombineShader() {
    setCombineShader(sharpAndBlurredProgram(largerAndSmallerText, "gl_FragColor = larger(sharp, blurred);"));
}
