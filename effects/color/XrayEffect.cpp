/*
 * Maps the picture's grey level onto a line between two colours, black to pale cyan and white to
 * black, using SingleColorEffect's matrix on the SwapColors program.
 */
#include "effects/color/XrayEffect.h"

#include "effects/color/SingleColorEffect.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(XrayEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void XrayEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "SwapColors")); }

void XrayEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    // setColors dereferences the shader, so it may run only behind this test.
    if (shader()) setColors();
}

void XrayEffect::setColors() { SingleColorEffect::loadColorForShader(*shader(), {0.87f, 1, 1}, {0, 0, 0}); }
