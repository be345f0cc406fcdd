/*
 * Checks that the listed vertex and fragment pairs fit together, first by reading their source
 * text and then by linking them. The text tests use a small regex parser that maps the names of
 * uniforms or varyings to type and precision, and compare the maps of the two stages. They can
 * name the variable that disagrees, while the link test lets the GL driver judge the whole pair.
 */
#include "engine/render/ShaderPairs.h"

#include "engine/render/ShaderLibrary.h"
#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>

namespace {

struct Declaration {
    std::string type;
    std::string precision; // as it applies, defaults included
};

std::string vertexKey(const ShaderPair& pair) { return std::string(pair.vertex) + ".vsh"; }
std::string fragmentKey(const ShaderPair& pair) { return std::string(pair.fragment) + ".fsh"; }
std::string pairName(const ShaderPair& pair) { return vertexKey(pair) + " with " + fragmentKey(pair); }

bool isFloatType(const std::string& type) { return type == "float" || type.starts_with("vec") || type.starts_with("mat"); }

// The uniforms or varyings ("uniform" / "varying") a source declares, with the
// precision that applies to each: a stage's default unless the declaration names one.
std::map<std::string, Declaration> declarations(const std::string& text, const std::string& kind, bool vertexStage) {
    // GLSL ES gives vertex floats highp by default but fragment floats no default at all. A
    // fragment source without a precision statement therefore leaves this empty.
    std::string floatDefault = vertexStage ? "highp" : "";
    std::smatch match;
    if (!vertexStage && std::regex_search(text, match, std::regex(R"(precision\s+(\w+)\s+float\s*;)")))
        floatDefault = match[1];
    std::map<std::string, Declaration> found;
    // Matches at the start of a line and takes one name per match. "uniform mediump vec2 center"
    // gives precision mediump, type vec2 and name center; an array size after the name is not
    // captured, so it is not compared.
    std::regex declaration("(?:^|\\n)\\s*" + kind + R"(\s+(?:(highp|mediump|lowp)\s+)?(\w+)\s+(\w+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
        std::string type = (*it)[2];
        std::string precision = (*it)[1];
        // Fills in the language defaults: int is highp in the vertex stage and mediump in the
        // fragment stage, and sampler2D is lowp in both. An int uniform shared without a qualifier
        // is therefore reported as a mismatch.
        if (precision.empty()) precision = isFloatType(type) ? floatDefault : (type == "int" ? (vertexStage ? "highp" : "mediump") : "lowp");
        found[(*it)[3]] = {type, precision};
    }
    return found;
}

const std::string& text(const std::string& key) {
    // Static, so the returned reference stays valid. An absent key yields no declarations here;
    // NamesLibrarySourcesOnceEach is the test that reports it.
    static const std::string none;
    const std::string* found = ShaderLibrary::textFor(key);
    return found ? *found : none;
}

} // namespace

TEST(ShaderPairs, NamesLibrarySourcesOnceEach) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const ShaderPair& pair : shaderPairs()) {
        EXPECT_NE(ShaderLibrary::textFor(vertexKey(pair)), nullptr) << pairName(pair);
        EXPECT_NE(ShaderLibrary::textFor(fragmentKey(pair)), nullptr) << pairName(pair);
        // emplace answers false in `second` when the pair is already in the set. Sharing one
        // source between different pairs is fine.
        EXPECT_TRUE(seen.emplace(pair.vertex, pair.fragment).second) << pairName(pair) << " is listed twice";
    }
}

// A fragment source may declare a varying that it does not read; the vertex
// source must still declare it, with the same type, or the pair breaks as soon
// as the fragment side starts reading it.
TEST(ShaderPairs, VertexSourceDeclaresEveryVaryingOfItsFragmentSource) {
    for (const ShaderPair& pair : shaderPairs()) {
        auto vertexVaryings = declarations(text(vertexKey(pair)), "varying", true);
        for (const auto& [name, fragment] : declarations(text(fragmentKey(pair)), "varying", false)) {
            auto vertex = vertexVaryings.find(name);
            // Must be an ASSERT, because the next line dereferences the iterator.
            ASSERT_NE(vertex, vertexVaryings.end()) << pairName(pair) << ": " << name << " is not declared by the vertex source";
            EXPECT_EQ(vertex->second.type, fragment.type) << pairName(pair) << ": " << name;
        }
    }
}

TEST(ShaderPairs, UniformsOfBothStagesAgreeOnTypeAndPrecision) {
    for (const ShaderPair& pair : shaderPairs()) {
        auto vertexUniforms = declarations(text(vertexKey(pair)), "uniform", true);
        for (const auto& [name, fragment] : declarations(text(fragmentKey(pair)), "uniform", false)) {
            auto vertex = vertexUniforms.find(name);
            // A uniform used by the fragment stage alone has nothing to agree with.
            if (vertex == vertexUniforms.end()) continue;
            EXPECT_EQ(vertex->second.type, fragment.type) << pairName(pair) << ": " << name;
            // GLSL ES treats a uniform declared in both stages as one variable, so a different
            // precision can fail the link even when the types match.
            EXPECT_EQ(vertex->second.precision, fragment.precision) << pairName(pair) << ": " << name;
        }
    }
}

class ShaderPairsLinkTest : public HeadlessGLTest {};

TEST_F(ShaderPairsLinkTest, EveryPairLinks) {
    for (const ShaderPair& pair : shaderPairs()) {
        SCOPED_TRACE(pairName(pair));
        GLuint program = compileProgram(text(vertexKey(pair)).c_str(), text(fragmentKey(pair)).c_str());
        // The loop goes on after a failure, so one run reports all pairs that do not link;
        // deleting program 0 is silently ignored by GL.
        EXPECT_NE(program, 0u);
        glDeleteProgram(program);
    }
}
