#include "engine/effect/ColourMappedProgram.h"

#include <GLES2/gl2.h>

#include <map>
#include <mutex>
#include <regex>

#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace {

constexpr const char* renamedMain = "colourMappedEffectMain";

// The "ColorMap" program's lookup, on the colour the effect wrote.
constexpr const char* lookupWrapper = R"glsl(
precision highp float;
uniform sampler2D s_colourMappedTable;

vec4 colourMappedLookup(vec4 c) {
    c = clamp(c, 0.0, 1.0);
    highp float row = c.r * 15.0 / 16.0 + 0.5 / 16.0;
    highp float column = 0.5 / 256.0 + c.b * 15.0 / 256.0;
    highp float green = c.g * 15.0;
    highp float lower = floor(green);
    highp float upper = ceil(green);
    vec4 low = texture2D(s_colourMappedTable, vec2(column + lower * 16.0 / 256.0, row));
    vec4 high = texture2D(s_colourMappedTable, vec2(column + upper * 16.0 / 256.0, row));
    return vec4(mix(low.rgb, high.rgb, green - lower), c.a);
}

void main() {
    colourMappedEffectMain();
    gl_FragColor = colourMappedLookup(gl_FragColor);
}
)glsl";

std::optional<std::string> fragmentTextOf(const Shader& program) {
    if (program.fcode()) return *program.fcode();
    if (!program.fname()) return std::nullopt;
    const std::string* text = ShaderLibrary::textFor(*program.fname() + ".fsh");
    if (!text) return std::nullopt;
    return *text;
}

void setTableUnit(Shader& variant) {
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(variant.program());
    glUniform1i(variant.uniformWithNameQuiet("s_colourMappedTable"), static_cast<GLint>(colourMappedTableUnit));
    glUseProgram(static_cast<GLuint>(current));
}

std::shared_ptr<Shader> buildVariant(const Shader& program) {
    const std::optional<std::string> fragment = fragmentTextOf(program);
    if (!fragment) return nullptr;
    const std::optional<std::string> wrapped = colourMappedFragmentSource(*fragment);
    if (!wrapped) return nullptr;
    auto variant = Shader::shaderWithVertexName(program.vname(), program.vcode(), std::nullopt, *wrapped);
    if (!variant || variant->program() == 0) return nullptr;
    setTableUnit(*variant);
    return variant;
}

struct Variant {
    std::weak_ptr<Shader> program;
    std::shared_ptr<Shader> variant;
};

} // namespace

std::optional<std::string> colourMappedFragmentSource(const std::string& fragment) {
    static const std::regex mainDefinition(R"(\bvoid\s+main\s*\(\s*(void\s*)?\))");
    static const std::regex anyMain(R"(\bmain\b)");
    if (fragment.find("gl_FragData") != std::string::npos) return std::nullopt;
    const auto definitions = std::distance(std::sregex_iterator(fragment.begin(), fragment.end(), mainDefinition),
                                           std::sregex_iterator());
    const auto mentions =
        std::distance(std::sregex_iterator(fragment.begin(), fragment.end(), anyMain), std::sregex_iterator());
    if (definitions != 1 || mentions != 1) return std::nullopt;
    return std::regex_replace(fragment, mainDefinition, std::string("void ") + renamedMain + "()") + lookupWrapper;
}

std::shared_ptr<Shader> colourMappedProgram(const std::shared_ptr<Shader>& program) {
    if (!program || program->program() == 0) return nullptr;
    static std::mutex lock;
    static std::map<const Shader*, Variant> variants;
    std::lock_guard guard(lock);
    Variant& entry = variants[program.get()];
    // A program made since at a freed one's address is another program.
    if (entry.program.lock() != program) entry = {program, buildVariant(*program)};
    return entry.variant;
}
