/*
 * Tests the cache of GL programs behind Shader. The fixture puts a new, empty cache in place for a
 * test and starts the crash reporter, so a test can request shaders through the static factories
 * and then read back from the log file what went wrong. The factories answer shared pointers, and
 * comparing these shows whether two requests met in one cache entry. Failures are covered at both
 * stages, compiling and linking, because they leave different program values behind.
 */
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "platform/services/CrashReporter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

const char* const kVertex = R"(
attribute vec4 position;
void main() { gl_Position = position; }
)";

const char* const kRed = R"(
precision mediump float;
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
)";

const char* const kGreen = R"(
precision mediump float;
void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }
)";

// Reads a varying the vertex shader does not write: compiles, does not link.
const char* const kUnwrittenVarying = R"(
precision mediump float;
varying vec3 missingVarying;
void main() { gl_FragColor = vec4(missingVarying, 1.0); }
)";

// The undeclared identifier makes this fail at the compile stage, and its spelling is what the
// test later looks for in the log.
const char* const kBrokenFragment = "void main() { gl_FragColor = nonsense; }";

class ShaderTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // The cache scope opens after the base set-up and closes before the base tear-down, so it
        // lies wholly within the base fixture's lifetime. Keep the two orders mirrored.
        freshCache_.emplace();
        platform::CrashReporter::shared().start();  // the debug log goes to its file from here on
    }

    // Reads the file afresh at each call, so text logged between two calls is seen by the second.
    // A file that cannot be opened gives an empty string.
    std::string debugLogText() const {
        std::ifstream file(platform::CrashReporter::shared().logFile());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    static size_t occurrences(const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    // Program 0 is ruled out first because querying it would raise a GL error. The status starts
    // as GL_FALSE, so a query that writes nothing counts as not linked.
    static bool linked(const Shader& shader) {
        if (shader.program() == 0) return false;
        GLint status = GL_FALSE;
        glGetProgramiv(shader.program(), GL_LINK_STATUS, &status);
        return status == GL_TRUE;
    }

    // Both names are left out, so only the source text can tell two requests apart.
    static std::shared_ptr<Shader> literal(const char* vertex, const char* fragment) {
        return Shader::shaderWithVertexName(std::nullopt, vertex, std::nullopt, fragment);
    }

    void TearDown() override {
        freshCache_.reset();
        HeadlessGLTest::TearDown();
    }

    // As a member it is constructed before SetUp runs, and therefore before the reporter is
    // started there.
    TempHome home_;
    // Optional, so that the scope can begin in SetUp and end in TearDown instead of following the
    // fixture object's own lifetime.
    std::optional<Shader::FreshCacheForTesting> freshCache_;
};

TEST_F(ShaderTest, OneProgramPerSourcePair) {
    auto red = literal(kVertex, kRed);
    auto redAgain = literal(kVertex, kRed);
    auto green = literal(kVertex, kGreen);

    ASSERT_TRUE(linked(*red));
    EXPECT_EQ(red, redAgain);
    EXPECT_NE(red, green);
    EXPECT_NE(red->program(), green->program());
}

TEST_F(ShaderTest, LiteralCodeWinsOverNameInSourceAndKey) {
    auto named = Shader::shaderWithVertexName("NoSuchVertex", kVertex, "NoSuchFragment", kRed);
    // Same code as above under different names. Since the literal text forms the key, this finds
    // the first entry, which keeps the names it was made with.
    auto otherNames = Shader::shaderWithVertexName("Other", kVertex, "Names", kRed);

    EXPECT_TRUE(linked(*named)) << "the library has no such names, so the literal text must have been compiled";
    EXPECT_EQ(named, otherNames);
    EXPECT_EQ(named->vname(), "NoSuchVertex");
    EXPECT_EQ(named->fcode(), kRed);
}

TEST_F(ShaderTest, FailedCompileStaysCachedAndIsLoggedOnce) {
    auto broken = literal(kVertex, kBrokenFragment);
    auto again = literal(kVertex, kBrokenFragment);

    EXPECT_EQ(broken, again);
    EXPECT_FALSE(linked(*broken));
    // Unlike a failed link, which answers 0, so a non-zero program does not prove that a shader is
    // usable.
    EXPECT_NE(broken->program(), 0u) << "a failed compile leaves the program created and unlinked";
    const std::string log = debugLogText();
    // One line after two requests shows that the second took the broken shader from the cache and
    // did not compile again.
    EXPECT_EQ(occurrences(log, "Shader: cannot compile literal source: "), 1u) << log;
    EXPECT_NE(log.find("nonsense"), std::string::npos) << "the compiler's info log names the fault: " << log;
}

TEST_F(ShaderTest, FailedLinkAnswersProgramZeroAndIsLogged) {
    // The names play no part in finding the source here, but they identify the shader in the log
    // line checked below.
    auto shader = Shader::shaderWithVertexName("Plain", kVertex, "Unwritten", kUnwrittenVarying);

    EXPECT_EQ(shader->program(), 0u);
    EXPECT_EQ(Shader::shaderWithVertexName("Plain", kVertex, "Unwritten", kUnwrittenVarying), shader);
    EXPECT_NE(debugLogText().find("Shader: cannot link Shader(Plain, Unwritten): "), std::string::npos)
        << debugLogText();
}

TEST_F(ShaderTest, UnknownLibraryNameFailsAtCompileAndIsLogged) {
    auto shader = Shader::shaderWithName("NoSuchShader");

    EXPECT_FALSE(linked(*shader));
    // An unknown name is cached like any other failure, so asking again gives the same object.
    EXPECT_EQ(Shader::shaderWithName("NoSuchShader"), shader);
    EXPECT_NE(debugLogText().find("Shader: no source text for NoSuchShader.vsh"), std::string::npos);
}

TEST_F(ShaderTest, LocationsAnswerMinusOneForUnusedNames) {
    // The matrix has to contribute to gl_Position: a linker may drop a uniform that has no effect,
    // and its location would then be -1.
    const char* vertex = R"(
attribute vec4 position;
uniform mat4 matrix;
void main() { gl_Position = matrix * position; }
)";
    auto shader = literal(vertex, kRed);
    ASSERT_TRUE(linked(*shader));

    // The driver picks the locations, so only their sign can be checked.
    EXPECT_GE(shader->uniformWithName("matrix"), 0);
    EXPECT_GE(shader->attributeWithNameQuiet("position"), 0);
    EXPECT_EQ(shader->uniformWithName("s_texture"), -1);
    EXPECT_EQ(shader->uniformWithNameQuiet("s_texture"), -1);
    EXPECT_EQ(shader->attributeWithName("tcoord"), -1);
}

TEST_F(ShaderTest, DrawsWithCachedProgramAndTracksUse) {
    RenderTarget target(4, 4);
    auto green = literal(kVertex, kGreen);
    EXPECT_FALSE(green->drawnWith());

    // Sets the flag that drawnWith() answers. Requesting the shader from the cache had left it
    // false.
    green->useProgram();
    EXPECT_TRUE(green->drawnWith());
    drawFullScreenQuad(green->program());
    expectPixelNear(2, 2, {0, 255, 0, 255}, 0);

    Shader::resetPreloadFlags();
    EXPECT_FALSE(green->drawnWith());
}

TEST_F(ShaderTest, SharedVertexShaderAskedForBeforeLoadSharedShadersStillLinks) {
    // A program naming a shared vertex source must not attach "no shader" just because
    // the shared objects have not been made yet: that broken program would stay cached.
    const char* fragment = R"(
precision mediump float;
varying vec2 tcoordVarying;
void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
)";
    // Mixes both kinds of request: the vertex source is found by name alone, the fragment source
    // is given as text.
    auto early = Shader::shaderWithVertexName("SimpleTexture", std::nullopt, "EarlyBlue", fragment);
    EXPECT_TRUE(linked(*early)) << debugLogText();
}

TEST_F(ShaderTest, LibraryTextIsAnsweredOnlyAfterTheFirstCompile) {
    // Fatal on failure, because front() of an empty container is undefined.
    ASSERT_FALSE(ShaderLibrary::entries().empty());
    const auto& [key, text] = ShaderLibrary::entries().front();
    EXPECT_EQ(Shader::shaderTextFor(key), std::nullopt);

    // Called only for its side effect: compiling any source, even a literal one, makes the library
    // text available.
    literal(kVertex, kRed);

    EXPECT_EQ(Shader::shaderTextFor(key), text);
    EXPECT_EQ(Shader::shaderTextFor("NoSuchKey.fsh"), std::nullopt);
}

// A test that starts from a fresh cache must leave the programs it found to the tests after it.
TEST_F(ShaderTest, AFreshCacheGivesTheSetAsideOneBack) {
    Shader::loadSharedShaders();
    const auto simple = Shader::simpleTextureShader();
    const auto red = literal(kVertex, kRed);
    // Without this, two null pointers would satisfy the comparison after the inner scope.
    ASSERT_TRUE(simple);
    {
        // Nests inside the fixture's own cache scope and hides its entries until the block ends.
        Shader::FreshCacheForTesting inner;
        EXPECT_EQ(Shader::simpleTextureShader(), nullptr);
        EXPECT_EQ(Shader::shaderTextFor(ShaderLibrary::entries().front().first), std::nullopt);
        // The outer pointer is still held, so a new shader cannot reuse its address and the
        // comparison is reliable.
        EXPECT_NE(literal(kVertex, kRed), red) << "the inner cache makes its own program";
    }
    EXPECT_EQ(Shader::simpleTextureShader(), simple);
    EXPECT_EQ(literal(kVertex, kRed), red);
    EXPECT_NE(Shader::shaderTextFor(ShaderLibrary::entries().front().first), std::nullopt);
}

TEST_F(ShaderTest, DescriptionNamesVertexThenFragment) {
    // Built directly and not through the cache, since the description needs only the two names and
    // no program.
    Shader shader;
    shader.setVname("SimpleTexture");
    shader.setFname("Sketch");
    EXPECT_EQ(shader.description(), "Shader(SimpleTexture, Sketch)");
}

}  // namespace
