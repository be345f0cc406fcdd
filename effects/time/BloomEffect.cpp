/*
 * Replaces just the render shader inherited from UnsharpMaskEffect; the sum takes in alpha as well
 * as colour.
 */
#include "effects/time/BloomEffect.h"

#include "effects/time/SharpAndBlurredProgram.h"

VANTOR_REGISTER_CLASS(BloomEffect, UnsharpMaskEffect);

void BloomEffect::createRenderShader() {
    setRenderShader(sharpAndBlurredProgram("", "gl_FragColor = sharp + 0.7 * blurred;"));
}
