#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "effects/shape/tiles/PixelateEffect.h"
#include "effects/sketch/ColorSketchEffect.h"
#include "effects/sketch/HalftoneEffect.h"
#include "effects/sketch/PaperSketchEffect.h"
#include "effects/sketch/PatternTexture.h"
#include "engine/render/Shader.h"
#include "tests/effects/sketch/LookFixture.h"

// The sketch overlay no longer reads the picture's pixel it does not use: the same lines. The
// paper, colour, halftone and pixelation sketches drew their picture (the paper, the picture
// through its colour scheme, the dot screens, the blocks) and then the sketch lines in a second pass blended over it;
// they now draw both in one program. Each must still draw what the two passes drew, within a grey
// level or two, over a picture of flat blocks with sharp edges of every strength, drawn texel for
// texel and scaled.

namespace {

// The paper look's two passes: the paper with the plain texture program over the whole quad, then
// the pencil overlay.
class TwoPassPaperSketch : public StandardEffect {
public:
    explicit TwoPassPaperSketch(const std::string& file) : paper_(file, 255) {}

    void draw() override {
        loadAttribs();
        Shader& program = *shader();
        const Mat3 identity = mat3Identity();
        glUniform1i(program.uniformWithNameQuiet("s_texture"), 1);
        glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
        glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
        paper_.bind(1, GL_LINEAR, GL_CLAMP_TO_EDGE);
        glActiveTexture(GL_TEXTURE0);
        const float x = maxX(), y = maxY();
        const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
        const std::array<float, 8> corners = PaperSketchEffect::paperCoordinates(size());
        setPositions(quad, 2);
        setTcoords(corners.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        drawSketch(false);
    }

private:
    PatternTexture paper_;
};

// The colour sketch's two passes: the picture through the scheme's colour matrix, then the sketch
// program's lines blended over it.
class TwoPassColorSketch : public ColorSketchEffect {
public:
    void draw() override {
        loadAttribs();
        standardDraw();
        Shader& program = *Shader::shaderWithVertexName("Sketch", "Sketch");
        loadAttribsForShader(program);
        loadDownAndRightPixelForShader(program);
        const Pick pick = pickValues(static_cast<int>(attributes().at("pick").number()));
        const Scheme lines = schemeFor(scheme());
        glUniform1f(program.uniformWithNameQuiet("base"), pick.base);
        glUniform1f(program.uniformWithNameQuiet("mult"), pick.mult);
        glUniform1f(program.uniformWithNameQuiet("threshold"), 10.0f);
        glUniform4f(program.uniformWithNameQuiet("foregroundColor"), 0, 0, 0, 0);
        glUniform4f(program.uniformWithNameQuiet("backgroundColor"), lines.line[0], lines.line[1], lines.line[2], 1);
        glUniform1i(program.uniformWithNameQuiet("useTexture"), lines.linesTakeThePicture ? 1 : 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        standardDraw();
        glDisable(GL_BLEND);
    }
};

// The halftone screens, then the light pencil overlay over them.
class TwoPassHalftoneSketch : public HalftoneEffect {
public:
    void draw() override {
        setSketch(false);
        HalftoneEffect::draw();
        drawSketch();
    }
};

// The picture with the sketch overlay over it, drawn by StandardEffect::drawSketch or, as it was,
// through the shared sketch program with its paper choice.
class PictureWithOverlay : public StandardEffect {
public:
    PictureWithOverlay(bool light, bool earlier) : light_(light), earlier_(earlier) {}

    void createShader() override { setShader(Shader::simpleTextureShader()); }

    void draw() override {
        loadAttribs();
        standardDraw();
        if (!earlier_) {
            drawSketch(light_);
            return;
        }
        Shader& sketch = *Shader::sketchShader();
        loadAttribsForShader(sketch);
        loadSketchLinesForShader(sketch, light_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        standardDraw();
        glDisable(GL_BLEND);
    }

private:
    bool light_, earlier_;
};

// The pixelation's passes: the blocks, the plain picture blended in when asked, then the light
// pencil overlay.
class TwoPassPixelateSketch : public PixelateEffect {
public:
    TwoPassPixelateSketch() : PixelateEffect(0, 0) {}

    void draw() override {
        setSketch(false);
        PixelateEffect::draw();
        drawSketch();
    }
};

// Flat blocks of many colours: edges from faint to full strength, in every direction.
Picture blocks(int width, int height) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.rgba.insert(picture.rgba.end(), {std::uint8_t(x / 6 * 37 % 256), std::uint8_t(y / 5 * 53 % 256),
                                                     std::uint8_t((x + y) / 7 * 71 % 256), 255});
    return picture;
}

struct Placing {
    const char* name;
    int width, height;  // the target's; the picture is 48 x 32
};
constexpr Placing placings[] = {{"texel for texel", 48, 32}, {"scaled up", 64, 56}, {"portrait, scaled", 30, 44}};

int largestDifference(const Shown& current, const Shown& before) {
    int worst = 0;
    for (std::size_t i = 0; i < current.rgba.size() && i < before.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(current.rgba[i]) - int(before.rgba[i])));
    return worst;
}

class EarlierSketchProgramsTest : public LookFixture {
protected:
    void usePattern() {
        usePicture(blocks(48, 32));
        // As a camera's picture is: linearly filtered.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        environment->sourceSize = {48, 32};
    }
};

TEST_F(EarlierSketchProgramsTest, PaperSketchInOnePassAsPaperThenPencil) {
    Picture paper = blocks(20, 26);
    for (std::size_t i = 0; i < paper.rgba.size(); i += 4) paper.rgba[i + 2] = std::uint8_t(255 - paper.rgba[i]);
    const std::string file = writePicture(paper, "paper.png");
    loadSynchronously({file});
    usePattern();
    for (const Placing& placing : placings) {
        SCOPED_TRACE(placing.name);
        auto effect = PaperSketchEffect::withName(file);
        const Shown current = draw(*effect, placing.width, placing.height);
        TwoPassPaperSketch earlier(file);
        const Shown before = draw(earlier, placing.width, placing.height);
        EXPECT_GT(before.darkCount(), 0) << "lines were drawn";
        EXPECT_LE(largestDifference(current, before), 2);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(EarlierSketchProgramsTest, ColourSketchInOnePassAsPictureThenLines) {
    usePattern();
    for (const Placing& placing : placings)
        for (int scheme = 0; scheme < ColorSketchEffect::schemeCount; ++scheme)
            for (int pick : {0, 5}) {
                SCOPED_TRACE(std::string(placing.name) + ", scheme " + std::to_string(scheme) + ", pick " +
                             std::to_string(pick));
                const EffectAttributes attributes = {{"colorScheme", scheme}, {"pick", pick}};
                ColorSketchEffect effect;
                effect.setAttributes(attributes);
                const Shown current = draw(effect, placing.width, placing.height);
                TwoPassColorSketch earlier;
                earlier.setAttributes(attributes);
                const Shown before = draw(earlier, placing.width, placing.height);
                EXPECT_LE(largestDifference(current, before), 2);
            }
}

TEST_F(EarlierSketchProgramsTest, HalftoneSketchInOnePassAsScreensThenPencil) {
    usePattern();
    for (const Placing& placing : placings)
        for (bool colour : {true, false}) {
            SCOPED_TRACE(std::string(placing.name) + (colour ? ", colour" : ", one screen"));
            HalftoneEffect effect;
            effect.setUseColor(colour);
            effect.setSketch(true);
            const Shown current = draw(effect, placing.width, placing.height);
            TwoPassHalftoneSketch earlier;
            earlier.setUseColor(colour);
            const Shown before = draw(earlier, placing.width, placing.height);
            EXPECT_GT(before.darkCount(), 0) << "dots and lines were drawn";
            EXPECT_LE(largestDifference(current, before), 2);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
}

TEST_F(EarlierSketchProgramsTest, SketchOverlayWithoutThePaperReadAsTheSharedProgram) {
    usePattern();
    for (const Placing& placing : placings)
        for (bool light : {true, false}) {
            SCOPED_TRACE(std::string(placing.name) + (light ? ", light" : ", dark"));
            PictureWithOverlay current(light, false), earlier(light, true);
            const Shown now = draw(current, placing.width, placing.height);
            const Shown before = draw(earlier, placing.width, placing.height);
            EXPECT_GT(before.darkCount(), 0) << "lines were drawn";
            EXPECT_EQ(largestDifference(now, before), 0);
        }
}

TEST_F(EarlierSketchProgramsTest, PixelateSketchInOnePassAsBlocksThenPencil) {
    usePattern();
    for (const Placing& placing : placings)
        for (bool plain : {false, true})
            for (float grid : {16.0f, 7.0f}) {
                SCOPED_TRACE(std::string(placing.name) + (plain ? ", with the plain picture" : "") + ", grid " +
                             std::to_string(grid));
                PixelateEffect effect(0, 0);
                effect.setSketch(true);
                effect.setAddPlain(plain);
                effect.setGrid(grid, grid);
                const Shown current = draw(effect, placing.width, placing.height);
                TwoPassPixelateSketch earlier;
                earlier.setAddPlain(plain);
                earlier.setGrid(grid, grid);
                const Shown before = draw(earlier, placing.width, placing.height);
                EXPECT_GT(before.darkCount(), 0) << "blocks and lines were drawn";
                EXPECT_LE(largestDifference(current, before), 2);
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            }
}

} // namespace
