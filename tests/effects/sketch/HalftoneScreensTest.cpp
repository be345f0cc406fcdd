/*
 * Draws the same halftone screens in two ways and compares them value by value. PointScreens is
 * the reference: it fills the target with paper and then draws rows of GL points, while
 * HalftoneEffect is drawn three times, with an edge slack of 0, 1 and -1. The last two pictures
 * show which values lie on a dot's edge, and only there may the reference and the slack 0 picture
 * differ. The test runs this over block patterns of three sizes, two texture filters and the table
 * of screens.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "effects/sketch/HalftoneEffect.h"
#include "effects/sketch/SketchPalette.h"
#include "engine/render/Shader.h"
#include "tests/effects/sketch/LookFixture.h"

// The halftone screens drawn in one full-screen pass against the screens drawn as GL points, row
// by row, as the look drew them before: the same picture, channel value for channel value, over
// pictures of sharp-edged blocks of every level (so of every dot size), for every screen the look
// draws. The only differences allowed are ties: a pixel centre on a dot's edge (within 1/256 pixel
// of its square, 1/1024 of its size of its round edge), where GL leaves the rounding to the
// implementation; they stay rare (629 of 5 400 000 channel values).

namespace {

// The screens as GL points: paper first, then one draw of points a row.
class PointScreens : public StandardEffect {
public:
    PointScreens(bool colour, int foreground, int background)
        : colour_(colour), foreground_(foreground), background_(background) {}

    void createShader() override {
        setShader(Shader::shaderWithVertexName("Halftone", "Halftone"));
        paperShader_ = Shader::plainColorShader();
    }

    // The paper goes first because the dots are drawn over it. loadAttribs has to follow
    // fillWithPaper, which leaves the paper's program in use, while the uniforms set below belong
    // to the dot program.
    void draw() override {
        const HalftoneEffect::Grid grid = HalftoneEffect::gridFor(size(), scaleFactor());
        fillWithPaper();
        StandardEffect::loadAttribs();
        Shader& program = *shader();
        glUniform1f(program.uniformWithNameQuiet("msize"), grid.msize);
        // Colour screens use black dots: with the mask open for a single channel, a black dot sets
        // that channel to 0 and leaves the other two as they were.
        const SketchPalette::Color dot = colour_ ? SketchPalette::Color{0, 0, 0, 1} : SketchPalette::dark(foreground_);
        glUniform3f(program.uniformWithNameQuiet("color"), dot[0], dot[1], dot[2]);
        const GLint brightness = program.uniformWithNameQuiet("brightnessMult");
        const float nx = static_cast<float>(grid.nx), ny = static_cast<float>(grid.ny);
        if (colour_) {
            // Offsets are fractions of the picture, about half a cell each: red is shifted up,
            // green stays, and blue is shifted both ways, so the three screens do not lie on top
            // of each other.
            const float offsets[3][2] = {{0, 0.5f / ny}, {0, 0}, {0.5f / nx, 0.5f / ny}};
            for (int channel = 0; channel < 3; ++channel) {
                // Alpha stays masked, so the paper's alpha survives under the dots.
                glColorMask(channel == 0, channel == 1, channel == 2, GL_FALSE);
                glUniform3f(brightness, channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f, channel == 2 ? 1.0f : 0.0f);
                drawScreen(grid, offsets[channel][0], offsets[channel][1]);
            }
            // The mask is global GL state and also limits glClear; left at blue only, it would
            // spoil the next picture drawn.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else {
            // Equal weights for the three channels, where the colour screens give one channel the
            // full weight.
            glUniform3f(brightness, 0.333333f, 0.333333f, 0.333333f);
            drawScreen(grid, 0.5f / nx, 0.5f / ny);
        }
    }

private:
    void fillWithPaper() {
        Shader& plain = *paperShader_;
        plain.useProgram();
        const Mat4 identity = mat4Identity();
        glUniformMatrix4fv(plain.uniformWithNameQuiet("matrix"), 1, GL_FALSE, identity.data());
        const SketchPalette::Color paper = SketchPalette::light(background_);
        const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLint position = plain.attributeWithNameQuiet("position");
        const GLint color = plain.attributeWithNameQuiet("color");
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        // With its array disabled, the colour attribute takes the one constant value set next for
        // all four corners. The quad itself is read from a local array, so it must be drawn before
        // this method returns.
        glDisableVertexAttribArray(static_cast<GLuint>(color));
        glVertexAttrib4f(static_cast<GLuint>(color), paper[0], paper[1], paper[2], paper[3]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Places the dots from one cell outside the left and bottom edges: with a pitch of 8 on a
    // width of 200, k = 0 gives u = -8 / 200 = -0.04 before the offset.
    void drawScreen(const HalftoneEffect::Grid& grid, float offsetX, float offsetY) {
        const float w = size().width, h = size().height;
        std::vector<float> positions(static_cast<std::size_t>(grid.nx) * 2), tcoords(positions.size());
        for (int row = 0; row < grid.ny; ++row) {
            const float v = static_cast<float>((row - 1) * grid.dy) / h + offsetY;
            // Odd rows are shifted sideways to stagger the dots. With nx = 28 the shift is 0.5 /
            // 28 of the width, about 3.6 pixels of 200, slightly less than half a cell of 8.
            const float rowOffset = offsetX + (row % 2 == 1 ? 0.5f / static_cast<float>(grid.nx) : 0.0f);
            for (int k = 0; k < grid.nx; ++k) {
                const float u = static_cast<float>((k - 1) * grid.dx) / w + rowOffset;
                const std::size_t i = static_cast<std::size_t>(k) * 2;
                // Maps 0..1 to -maxX()..maxX(). The same u and v serve as texture coordinates, so
                // a dot samples the picture at its own centre.
                positions[i] = (2 * u - 1) * maxX();
                positions[i + 1] = (2 * v - 1) * maxY();
                tcoords[i] = u;
                tcoords[i + 1] = v;
            }
            // Both vectors are reused for the next row, so this row has to be drawn before they
            // are overwritten.
            setPositions(positions.data(), 2);
            setTcoords(tcoords.data());
            glDrawArrays(GL_POINTS, 0, grid.nx);
        }
    }

    // Set by createShader, which therefore has to run before draw.
    std::shared_ptr<Shader> paperShader_;
    bool colour_;
    int foreground_, background_;
};

// Blocks of block x block texels, each of its own level in every channel: 256 levels and more.
Picture levels(int width, int height, int block) {
    Picture picture{width, height, {}};
    // Rounded up so that a partial block at the right edge gets its own number. For width 103 and
    // block 7 this is 15, so the first block of the second row has i = 15 and the colour 15, 175,
    // 155.
    const int across = (width + block - 1) / block;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y / block * across + x / block;
            // 97 and 181 are odd, so 256 blocks in succession take each value once in every
            // channel, in a different order per channel.
            picture.rgba.insert(picture.rgba.end(), {std::uint8_t(i % 256), std::uint8_t(i * 97 % 256),
                                                     std::uint8_t(i * 181 % 256), 255});
        }
    return picture;
}

struct Screen {
    const char* name;
    int width, height;  // the target's
    float scaleFactor;
    bool colour;
    int foreground, background;
};

constexpr Screen screens[] = {
    {"colour, full pitch", 200, 150, 1, true, 0, 0},
    {"colour, portrait", 150, 200, 1, true, 0, 3},
    {"colour, preview's half pitch", 150, 100, 1, true, 0, 0},
    {"colour, dense", 200, 150, 2, true, 0, 0},
    {"colour, coarse", 200, 150, 0.5f, true, 0, 0},
    {"one screen, full pitch", 200, 150, 1, false, 0, 0},
    {"one screen, coloured dots on tinted paper", 200, 150, 1, false, 4, 2},
    {"one screen, preview's half pitch", 120, 90, 1, false, 1, 0},
    {"one screen, dense", 160, 120, 2, false, 0, 0},
};

struct Filtering {
    const char* name;
    GLint filter;
};
// Nearest gives a dot one block's exact level; linear also gives levels between neighbouring
// blocks.
constexpr Filtering filterings[] = {{"nearest", GL_NEAREST}, {"linear, as a camera's picture", GL_LINEAR}};

class HalftoneScreensTest : public LookFixture {
protected:
    void usePattern(int width, int height, int block, GLint filter) {
        usePicture(levels(width, height, block));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }

    // Creates the shader and sets up here so that the scale factor can be set afterwards; draw is
    // then told not to repeat those steps.
    template <typename Look>
    Shown drawScreen(Look& look, const Screen& screen) {
        look.createShader();
        look.setup();
        look.setScaleFactor(screen.scaleFactor);
        return draw(look, screen.width, screen.height, false);
    }
};

TEST_F(HalftoneScreensTest, OnePassDrawsWhatThePointsDrew) {
    long compared = 0, ties = 0, differences = 0;
    for (const Filtering& filtering : filterings)
        for (int block : {1, 3, 7})
            for (const Screen& screen : screens) {
                SCOPED_TRACE(std::string(screen.name) + ", " + filtering.name + ", blocks of " + std::to_string(block));
                // The odd size, 103 x 76 for a 200 x 150 target, keeps texels from lining up
                // evenly with target pixels.
                usePattern(screen.width / 2 + 3, screen.height / 2 + 1, block, filtering.filter);
                const auto screenPass = [&](int edgeSlack) {
                    auto effect = std::make_shared<HalftoneEffect>();
                    effect->setUseColor(screen.colour);
                    effect->setForeground(screen.foreground);
                    effect->setBackground(screen.background);
                    effect->setEdgeSlackForTesting(edgeSlack);
                    return drawScreen(*effect, screen);
                };
                const Shown current = screenPass(0), grown = screenPass(1), shrunk = screenPass(-1);
                PointScreens points(screen.colour, screen.foreground, screen.background);
                const Shown before = drawScreen(points, screen);
                // 600 of 765 also counts a pixel that lacks just one channel: 255 + 255 + 0 = 510.
                EXPECT_GT(before.darkCount(600), 0) << "dots were drawn";
                int differ = 0;
                for (std::size_t i = 0; i < current.rgba.size(); ++i) {
                    if (current.rgba[i] == before.rgba[i]) continue;
                    // If growing and shrinking the dots gives different values here, the value
                    // lies on an edge and the mismatch is a tie. If both agree, no edge explains
                    // it and it counts as a real difference.
                    if (grown.rgba[i] != shrunk.rgba[i])
                        ++ties;
                    else
                        ++differ;
                }
                EXPECT_EQ(differ, 0) << "channel values off a dot's edge differ";
                differences += differ;
                // Alpha is counted too: the nine screens have 225 000 pixels, times 4 channels, 3
                // block sizes and 2 filters, which makes 5 400 000.
                compared += static_cast<long>(current.rgba.size());
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            }
    std::printf("halftone screens: of %ld channel values, %ld differ off the dots' edges, %ld on an edge\n", compared,
                differences, ties);
    // At most one value in 5000 may be a tie, so 1080 of 5 400 000 would still pass.
    EXPECT_LE(ties * 5000, compared) << "ties stay rare";
}

} // namespace
