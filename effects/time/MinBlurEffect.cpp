/*
 * Gives the Gaussian blur a combine program whose output is smaller(sharp, blurred), so the blur
 * passes themselves stay in the base class.
 */
#include "effects/time/MinBlurEffect.h"

#include "effects/time/ArithmeticMinMax.h"
#include "effects/time/SharpAndBlurredProgram.h"

VANTOR_REGISTER_CLASS(MinBlurEffect, GaussianBlurEffect);

void MinBlurEffect::createCombineShader() {
    setCombineShader(sharpAndBlurredProgram(largerAndSmallerText, "gl_FragColor = smaller(sharp, blurred);"));
}
