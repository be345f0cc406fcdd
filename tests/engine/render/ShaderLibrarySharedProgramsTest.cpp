/*
 * Loads the shared shader programs and checks that their accessors return linked programs built
 * from the expected library sources. A table pairs each accessor with the vertex and fragment
 * names it must report. The fixture gives each test a fresh shader cache, so programs cached by
 * other tests cannot satisfy the checks.
 */
#include "engine/render/Shader.h"

#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

struct SharedProgram {
    const char* accessorName;
    // Pointer to a static member function, so the test loop can call the accessors without an
    // object.
    std::shared_ptr<Shader> (*accessor)();
    const char* vertex;
    const char* fragment;
};

const SharedProgram kSharedPrograms[] = {
    {"simpleTextureShader", &Shader::simpleTextureShader, "SimpleTexture", "SimpleTexture"},
    {"plainColorShader", &Shader::plainColorShader, "PlainColor", "PlainColor"},
    {"swapColorsShader", &Shader::swapColorsShader, "SimpleTexture", "SwapColors"},
    {"pixelateShader", &Shader::pixelateShader, "SimpleTexture", "Pixelate"},
    {"displacementShader", &Shader::displacementShader, "GlassTile", "Displacement"},
    {"sketchShader", &Shader::sketchShader, "Sketch", "Sketch"},
    {"multiplyTexturesShader", &Shader::multiplyTexturesShader, "MultiplyTextures", "MultiplyTextures"},
};

} // namespace

class ShaderLibrarySharedProgramsTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Created after the base set-up and reset before the base tear-down, so the cache lives
        // entirely within the fixture's GL context.
        freshCache_.emplace();
    }
    void TearDown() override {
        freshCache_.reset();
        HeadlessGLTest::TearDown();
    }

    std::optional<Shader::FreshCacheForTesting> freshCache_;

    TempHome home_;
};

TEST_F(ShaderLibrarySharedProgramsTest, LoadSharedShadersLinksTheSevenProgramsFromTheLibrary) {
    Shader::loadSharedShaders();
    for (const SharedProgram& expected : kSharedPrograms) {
        SCOPED_TRACE(expected.accessorName);
        std::shared_ptr<Shader> shader = expected.accessor();
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->vname(), expected.vertex);
        EXPECT_EQ(shader->fname(), expected.fragment);
        // Stops here on 0, since the link status and the attribute can be asked only of a real
        // program.
        ASSERT_NE(shader->program(), 0u);
        GLint linked = GL_FALSE;
        glGetProgramiv(shader->program(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_GE(shader->attributeWithName("position"), 0) << "every shared program draws a quad";
    }
}
