/*
 * Puts its own fragment main over the paper program of CanvasEffect, whose loading, tiling and
 * drawing it inherits. Each channel becomes 1 - (1 - grain) × (1 - picture): grain 0.7 and picture
 * 0.2 give 1 - 0.3 × 0.8 = 0.76, while a white picture gives 1 on any grain.
 */
#include "effects/sketch/CharcoalEffect.h"

#include <string>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(CharcoalEffect, CanvasEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return CharcoalEffect::multiEffectList(); }));

namespace {

// With x = 1 - k the grain's darkness: white where the picture is white, the grain where it is dark.
constexpr const char* charcoalMain = R"glsl(
void main() {
    vec4 c = picture();
    float x = 1.0 - grain();
    if (color == 0) {
        float v = 1.0 - x * (1.0 - 0.333 * (c.r + c.g + c.b));
        gl_FragColor = vec4(v, v, v, 1.0);
    } else {
        gl_FragColor = vec4(vec3(1.0) - (vec3(1.0) - c.rgb) * x, 1.0);
    }
}
)glsl";

} // namespace

std::shared_ptr<CharcoalEffect> CharcoalEffect::withFile(const std::string& file, bool color) {
    auto effect = std::make_shared<CharcoalEffect>();
    // The inherited setup() reads the filename, so it is set before the effect is handed out. The
    // colour flag is read again at each loadAttribs().
    effect->setFilename(file);
    effect->setColor(color ? 1 : 0);
    return effect;
}

EffectList CharcoalEffect::multiEffectList() {
    return {withFile("pencil2.jpg", false), withFile("pencil2.jpg", true), withFile("charcoal.jpg", false),
            withFile("charcoal.jpg", true)};
}

void CharcoalEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", std::nullopt, std::nullopt,
                                           grainFragment(charcoalMain)));
}
