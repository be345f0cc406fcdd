/*
 * Draws with shaders from the library on a headless GL context and compares the pixels with values
 * worked out by hand. libraryProgram compiles a vertex and fragment pair, makes it current and
 * sets identity matrices; a test then sets its own uniforms, binds a picture on unit 0 and any
 * colour map on unit 1, and draws a full-screen quad. Uniforms go to the current program, so that
 * order matters. The fixture records programs and textures made through its helpers and deletes
 * them in TearDown.
 */
#include "engine/render/ShaderLibrary.h"

#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Mat3 = std::array<GLfloat, 9>; // column-major
using Mat4 = std::array<GLfloat, 16>;

// With the identity, positions and texture coordinates reach the shader unchanged, so a picture as
// large as its target is drawn texel for pixel.
constexpr Mat3 kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr Mat4 kIdentity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Effect coordinates (-1..1, as the full-screen quad's positions) onto the picture (0..1).
constexpr Mat3 kScreenToTexture = {0.5f, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 1};

// Rows run from y = 0 with x fastest, the order in which GL takes texture data. Texel (x, y)
// therefore lands on pixel (x, y) of a target of the same size.
std::vector<std::uint8_t> pixelsOf(int width, int height, Rgba (*colourAt)(int x, int y)) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba c = colourAt(x, y);
            pixels.insert(pixels.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), std::uint8_t(c.a)});
        }
    return pixels;
}

// Texel (x, y) of the 40 x 40 test picture: every texel its own colour.
Rgba gradientTexel(int x, int y) { return {x * 6, y * 6, 0, 255}; }

} // namespace

class ShaderLibraryPixelTest : public HeadlessGLTest {
protected:
    // GL names can be deleted only while their context exists, so the base tear-down comes last.
    void TearDown() override {
        for (GLuint program : programs_) glDeleteProgram(program);
        for (GLuint texture : textures_) glDeleteTextures(1, &texture);
        HeadlessGLTest::TearDown();
    }

    // The library pair, in use, with every standard matrix the identity.
    GLuint libraryProgram(const std::string& vertex, const std::string& fragment) {
        const std::string* vertexText = ShaderLibrary::textFor(vertex + ".vsh");
        const std::string* fragmentText = ShaderLibrary::textFor(fragment + ".fsh");
        if (!vertexText || !fragmentText) {
            // The failure is recorded but does not stop the test; the caller goes on with program
            // 0.
            ADD_FAILURE() << vertex << " / " << fragment << " missing from the library";
            return 0;
        }
        GLuint program = compileProgram(vertexText->c_str(), fragmentText->c_str());
        programs_.push_back(program);
        // glUniform calls write to the program in use, so this must come before the matrices. A
        // shader without one of them is no problem: its location is -1, which GL ignores.
        glUseProgram(program);
        setMatrix(program, "matrix", kIdentity4);
        setMatrix(program, "textureBaseMatrix", kIdentity3);
        setMatrix(program, "textureEffectMatrix", kIdentity3);
        return program;
    }

    GLuint texture(int width, int height, const std::vector<std::uint8_t>& rgba, GLint filter = GL_NEAREST) {
        GLuint name = createTexture(width, height, rgba);
        // Texture parameters apply to the bound texture, so this relies on createTexture leaving
        // the new one bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        textures_.push_back(name);
        return name;
    }

    // Binds `name` on `unit` as the sampler `sampler` of `program`, leaving unit 0 active.
    static void bindTexture(GLuint program, const char* sampler, GLuint name, int unit) {
        // `program` must already be in use, because glUniform1i takes no program. Going back to
        // unit 0 keeps later texture calls, such as those of a new RenderTarget, from replacing a
        // map on another unit.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, name);
        glUniform1i(glGetUniformLocation(program, sampler), unit);
        glActiveTexture(GL_TEXTURE0);
    }

    static void setMatrix(GLuint program, const char* name, const Mat3& m) {
        // OpenGL ES 2 accepts only GL_FALSE for the transpose argument, so the arrays must already
        // be column-major.
        glUniformMatrix3fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.data());
    }
    static void setMatrix(GLuint program, const char* name, const Mat4& m) {
        glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.data());
    }

    // Draws `program` over a 2 x 2 target on a picture of one colour and checks the
    // result. (A new target binds its own texture, so the picture is bound after it.)
    void expectSolidColourMapsTo(GLuint program, Rgba input, Rgba expected, int tolerance) {
        RenderTarget target(2, 2);
        // A single texel gives the same colour at every clamped coordinate, so the result depends
        // on the shader's colour arithmetic and not on where it samples.
        bindTexture(program, "s_texture", texture(1, 1, solidPixels(1, 1, input)), 0);
        drawFullScreenQuad(program);
        expectPixelNear(1, 1, expected, tolerance);
    }

private:
    std::vector<GLuint> programs_;
    std::vector<GLuint> textures_;
};

TEST_F(ShaderLibraryPixelTest, SimpleTextureWrapsCoordinatesPastOne) {
    GLuint program = libraryProgram("SimpleTexture", "SimpleTexture");
    const Rgba columns[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<std::uint8_t> picture;
    for (const Rgba& c : columns) picture.insert(picture.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
    RenderTarget target(8, 1);
    // Clamped texture: only the shader's own wrapping brings 1.25 back to 0.25.
    bindTexture(program, "s_texture", texture(4, 1, picture), 0);
    // The last column holds the shift. Pixel 5 reads 1 + 5.5 / 8 = 1.6875, which wraps to 0.6875
    // and falls in texel 2, blue, as columns[5 / 2] says. Without wrapping, all pixels would read
    // the white last texel.
    setMatrix(program, "textureEffectMatrix", Mat3{1, 0, 0, 0, 1, 0, 1, 1, 1}); // shifted by (1, 1)
    drawFullScreenQuad(program);
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE("pixel " + std::to_string(x) + " reads 1 + " + std::to_string((x + 0.5) / 8));
        expectPixelNear(x, 0, columns[x / 2], 0);
    }
}

TEST_F(ShaderLibraryPixelTest, ThermalPaletteOfBrightness) {
    GLuint program = libraryProgram("SimpleTexture", "Thermal");
    struct Case { Rgba input, expected; };
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 0, 0, 255}},
        {{0, 0, 0, 255}, {0, 0, 0, 255}},
        {{128, 128, 128, 0}, {0, 255, 125, 255}}, // grey 0.5 -> (0, 1, 0.5), opaque
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input grey " + std::to_string(c.input.r));
        // A byte cannot hold grey 0.5 exactly, 128 / 255 being about 0.502, so the middle case
        // needs some tolerance.
        expectSolidColourMapsTo(program, c.input, c.expected, 3);
    }
}

TEST_F(ShaderLibraryPixelTest, QuantizeColorsRoundsToQuarterSteps) {
    GLuint program = libraryProgram("SimpleTexture", "QuantizeColors");
    // Four steps to the unit: 77 / 255 = 0.302, times 4 is 1.21, rounds to 1 and gives 0.25, byte
    // 64. In grey mode (77 + 102 + 0) / 3 / 255 = 0.234, times 4 is 0.94, which also rounds to 1;
    // alpha takes that value too, so 255 becomes 64.
    glUniform1f(glGetUniformLocation(program, "quant"), 4);
    struct Case { int useColor; Rgba input, expected; };
    const Case cases[] = {
        // 0.3 -> 0.25, 0.4 -> 0.5, 0.9 -> 1
        {1, {77, 102, 230, 255}, {64, 128, 255, 255}},
        // grey mode: the mean 0.234 in all four channels -> 0.25
        {0, {77, 102, 0, 255}, {64, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("useColor " + std::to_string(c.useColor));
        glUniform1i(glGetUniformLocation(program, "useColor"), c.useColor);
        expectSolidColourMapsTo(program, c.input, c.expected, 1);
    }
}

TEST_F(ShaderLibraryPixelTest, PixelateGivesACellTheColourOfItsLowerCorner) {
    GLuint program = libraryProgram("SimpleTexture", "Pixelate");
    // Ten cells across 40 pixels make cells of 4 x 4, and the nearest filter returns exact texels,
    // so a tolerance of 0 is possible.
    glUniform1f(glGetUniformLocation(program, "gridX"), 10);
    glUniform1f(glGetUniformLocation(program, "gridY"), 10);
    RenderTarget target(40, 40);
    bindTexture(program, "s_texture", texture(40, 40, pixelsOf(40, 40, gradientTexel)), 0);
    drawFullScreenQuad(program);
    // Pixels 12 to 15 cover the cell from 0.3 to 0.4 on both axes.
    for (int y = 12; y < 16; ++y)
        for (int x = 12; x < 16; ++x) expectPixelNear(x, y, gradientTexel(12, 12), 0);
    // Both neighbours are checked: pixel 16 starts the next cell and shows its own texel, while
    // pixel 11 is the last of the cell from 8 to 11 and shows texel 8.
    expectPixelNear(16, 16, gradientTexel(16, 16), 0);
    expectPixelNear(11, 12, gradientTexel(8, 12), 0);
}

TEST_F(ShaderLibraryPixelTest, RainUsesOnlyTheFirstFourDrops) {
    GLuint program = libraryProgram("SimpleTextureWithPosition", "Rain");
    setMatrix(program, "screenToTextureMatrix", kScreenToTexture);
    const GLuint picture = texture(40, 40, pixelsOf(40, 40, gradientTexel), GL_LINEAR);
    // All centres are (0, 0), the middle of the picture in effect coordinates, so the draws differ
    // only in which entry holds the falling drop.
    const GLfloat centers[10] = {};

    auto drawWithFallingDrop = [&](int slot) {
        GLfloat phases[5] = {100, 100, 100, 100, 100}; // 50 or more: no drop
        if (slot >= 0) phases[slot] = 0.5f;
        // Five values are sent on purpose. If the shader's array is shorter, GL ignores the values
        // past its end.
        glUniform1fv(glGetUniformLocation(program, "phase"), 5, phases);
        glUniform2fv(glGetUniformLocation(program, "center"), 5, centers);
        // Made anew for each draw and before the picture is bound, since a new target binds its
        // own texture.
        RenderTarget target(16, 16);
        bindTexture(program, "s_texture", picture, 0);
        drawFullScreenQuad(program);
        return target.readPixels();
    };

    // Slot -1 leaves all phases at 100, so this is the undisturbed picture. The draws below are
    // compared with it byte for byte, with the first and fourth entries standing for the two ends
    // of the range that works.
    const std::vector<std::uint8_t> still = drawWithFallingDrop(-1);
    EXPECT_EQ(drawWithFallingDrop(4), still) << "the fifth entry must move nothing";
    EXPECT_NE(drawWithFallingDrop(0), still) << "the same drop in the first entry ripples the picture";
    EXPECT_NE(drawWithFallingDrop(3), still) << "the same drop in the fourth entry ripples the picture";
}

TEST_F(ShaderLibraryPixelTest, PlainColorDrawsTheVertexColour) {
    GLuint program = libraryProgram("PlainColor", "PlainColor");
    GLint color = glGetAttribLocation(program, "color");
    ASSERT_GE(color, 0);
    // No array feeds this attribute here, so all vertices get the constant value. Times 255 it
    // gives 51, 102, 153 and 204. The location is checked first because -1 would become a huge
    // index.
    glVertexAttrib4f(GLuint(color), 0.2f, 0.4f, 0.6f, 0.8f);
    RenderTarget target(2, 2);
    drawFullScreenQuad(program);
    expectPixelNear(0, 0, {51, 102, 153, 204}, 2);
}

TEST_F(ShaderLibraryPixelTest, ColorMapThroughAnIdentityCubeKeepsEveryColour) {
    GLuint program = libraryProgram("ColorMap", "ColorMap");
    // 256 x 16: row = red level, 16 blocks of 16 columns = green level and blue level.
    auto identityCube = [](int x, int y) { return Rgba{y * 17, (x / 16) * 17, (x % 16) * 17, 255}; };
    // Texel (35, 2), for example, holds red 2 * 17 = 34, green 35 / 16 = 2 times 17 = 34, and blue
    // 35 % 16 = 3 times 17 = 51. Level 15 gives 255, so the 16 levels span the whole byte range.
    std::vector<std::uint8_t> cube;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x) {
            Rgba c = identityCube(x, y);
            cube.insert(cube.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), std::uint8_t(c.a)});
        }
    // The map stays on unit 1 through the loop, while expectSolidColourMapsTo puts a new picture
    // on unit 0 each time.
    bindTexture(program, "s_mapTexture", texture(256, 16, cube, GL_LINEAR), 1);

    // Levels are 17 apart: 34, 119 and 204 are levels 2, 7 and 12, whereas 128 lies between levels
    // 7 and 8 and tests the interpolation.
    const Rgba colours[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
        {34, 119, 204, 128},  // on the cube's levels; alpha is the picture's
        {128, 60, 200, 255},  // between levels: interpolated back to itself
    };
    for (const Rgba& c : colours) {
        SCOPED_TRACE("colour " + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b));
        expectSolidColourMapsTo(program, c, c, 2);
    }
}

TEST_F(ShaderLibraryPixelTest, ColorMapGrayReadsTheEndsOfASixteenEntryMap) {
    GLuint program = libraryProgram("ColorMap", "ColorMapGray");
    std::vector<std::uint8_t> map;
    // Red rises from 0 to 255 while green falls, so a lookup that is reversed or misses an end
    // entry changes both channels.
    for (int i = 0; i < 16; ++i) map.insert(map.end(), {std::uint8_t(i * 17), std::uint8_t(255 - i * 17), 0, 255});
    bindTexture(program, "s_mapTexture", texture(16, 1, map, GL_LINEAR), 1);

    // White must read entry 15 and black entry 0. The alpha of 100 shows that alpha comes from the
    // picture, not from the map.
    expectSolidColourMapsTo(program, {255, 255, 255, 100}, {255, 0, 0, 100}, 1);
    expectSolidColourMapsTo(program, {0, 0, 0, 255}, {0, 255, 0, 255}, 1);
}

TEST_F(ShaderLibraryPixelTest, SwapColorsMultipliesTheOpaqueColourAsARowVector) {
    GLuint program = libraryProgram("SimpleTexture", "SwapColors");
    // Column j is the recipe of output channel j; the fourth row adds a constant.
    const Mat4 recipe = {
        0, 1, 0, 0,        // red := green
        0, 0, 1, 0,        // green := blue
        0.5f, 0, 0, 0.5f,  // blue := red / 2 + 1/2
        0, 0, 0, 1,        // alpha := 1
    };
    // Uploaded without transposing, each source row of `recipe` becomes a GL column, and a row
    // vector times the matrix takes the dot product with it. Red is thus the input's green, 100,
    // and blue is 200 / 2 + 127.5 = 227.5, rounded to 228.
    setMatrix(program, "colorMatrix", recipe);
    // A transparent picture: the constant only arrives when alpha is forced to 1.
    expectSolidColourMapsTo(program, {200, 100, 50, 0}, {100, 50, 228, 255}, 2);
}
