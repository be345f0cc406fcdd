/*
 * Builds, for an effect's shader, a second program that passes the effect's colour through the
 * lookup table, and keeps it in a map keyed by the shader. A build takes the fragment text,
 * renames its main, appends the lookup function and a new main, links the result with the same
 * vertex stage and points the table sampler at its unit. Each step can decline, and the resulting
 * null is kept like a program, so a shader that cannot be wrapped is not tried again while it
 * lives.
 */
#include "engine/effect/ColourMappedProgram.h"

#include <GLES2/gl2.h>

#include <map>
#include <mutex>
#include <regex>
#include <string_view>

#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace {

constexpr const char* renamedMain = "colourMappedEffectMain";

// Replaces the one occurrence of `from` in `text`; false when there is not exactly one.
bool replaceOnce(std::string& text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    // Searching again from at + 1 catches a second occurrence before anything is changed, so a
    // false result leaves the text as it was.
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// The "ColorMap" program's own lookup as a function of the colour the effect wrote (clamped, as a
// drawn copy would store it), its table sampler renamed: made from the library text itself, so
// that the two stay one lookup. None when the text is not the one this expects.
std::optional<std::string> makeLookupFunction() {
    const std::string* library = ShaderLibrary::textFor("ColorMap.fsh");
    if (!library) return std::nullopt;
    std::string text = *library;
    // The two declarations are dropped because an effect's own source may declare the same names,
    // and a second declaration would not compile. The chain stops at the first piece that is
    // missing or repeated.
    const bool made = replaceOnce(text, "uniform sampler2D s_texture;\n", "") &&
                      replaceOnce(text, "varying vec2 tcoordVarying;\n", "") &&
                      replaceOnce(text, "void main() {\n    vec4 c = texture2D(s_texture, tcoordVarying);\n",
                                  "vec4 colourMappedLookup(vec4 c) {\n    c = clamp(c, 0.0, 1.0);\n") &&
                      replaceOnce(text, "gl_FragColor = ", "return ") &&
                      replaceOnce(text, "uniform sampler2D s_mapTexture;", "uniform sampler2D s_colourMappedTable;");
    if (!made) return std::nullopt;
    // The new name does not contain the old one, so searching on from the replaced spot moves
    // forward and ends.
    for (std::size_t at = text.find("s_mapTexture"); at != std::string::npos; at = text.find("s_mapTexture", at))
        text.replace(at, std::string_view("s_mapTexture").size(), "s_colourMappedTable");
    return text;
}

const std::optional<std::string>& lookupFunction() {
    static const std::optional<std::string> function = makeLookupFunction();
    return function;
}

// The function called first must bear the name in renamedMain. A fragment the effect discards ends
// there and is not looked up.
constexpr const char* wrappingMain = R"glsl(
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
    // glUniform1i writes to the program in use, so the variant is made current for the call and
    // the caller's program is put back afterwards.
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
    // Weak, so that the map does not keep an effect's program alive; the variant itself is owned
    // here.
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
    // The word main anywhere else, even in a comment, makes a second mention and refuses the
    // source, while a longer name such as mainColour does not count.
    const auto mentions =
        std::distance(std::sregex_iterator(fragment.begin(), fragment.end(), anyMain), std::sregex_iterator());
    if (definitions != 1 || mentions != 1) return std::nullopt;
    const std::optional<std::string>& lookup = lookupFunction();
    if (!lookup) return std::nullopt;
    // The line break keeps a line comment at the end of the effect's text from swallowing the
    // lookup. The lookup comes before the new main because GLSL needs a function declared before
    // its call.
    return std::regex_replace(fragment, mainDefinition, std::string("void ") + renamedMain + "()") + "\n" + *lookup +
           wrappingMain;
}

std::shared_ptr<Shader> colourMappedProgram(const std::shared_ptr<Shader>& program) {
    if (!program || program->program() == 0) return nullptr;
    static std::mutex lock;
    static std::map<const Shader*, Variant> variants;
    std::lock_guard guard(lock);
    // A new entry holds an empty weak pointer, which locks to null and so differs from the
    // program, and that starts the first build.
    Variant& entry = variants[program.get()];
    // A program made since at a freed one's address is another program.
    if (entry.program.lock() != program) entry = {program, buildVariant(*program)};
    return entry.variant;
}
