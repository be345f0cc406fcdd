/*
 * Draws through the shared colour-swapping program with a matrix picked by the type, which
 * setupWithArg reads from the argument and draw turns into a matrix at each call, between
 * loadAttribs and standardDraw.
 */
#include "engine/layers/SwapColorsBackground.h"

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SwapColorsBackground, Background);

ColorMatrix4 SwapColorsBackground::colorMatrixForType(std::int32_t type) {
    return type == 0 ? greyColorMatrix(0.15f) : scaledColorMatrix(0.25f);
}

void SwapColorsBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    type_ = integerArgument(arg);
}

void SwapColorsBackground::createShader() { setShader(Shader::swapColorsShader()); }

void SwapColorsBackground::draw() {
    if (!programMade()) return;
    loadAttribs();
    uploadSwapColorsMatrix(*shader(), colorMatrixForType(type_));
    standardDraw();
}
