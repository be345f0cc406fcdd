/*
 * Draws line-finding looks over tiny pictures and compares single pixels with expected colours. A
 * test hands the fixture a picture, draws an effect and probes the returned image. Flat pictures
 * hold no edge, so what appears there is the look's ground, while a step from one colour to
 * another isolates its line. Papers are written as files and loaded before the draw that needs
 * them. The last test follows the shared preload flags instead of pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "effects/sketch/ColorEdgeEffect.h"
#include "effects/sketch/ColorSketchEffect.h"
#include "effects/sketch/HalftoneEffect.h"
#include "effects/sketch/PaperSketchEffect.h"
#include "effects/sketch/SketchEffect.h"
#include "engine/render/Shader.h"
#include "tests/effects/sketch/LookFixture.h"

// Edge looks on small fixtures: a flat picture shows their paper or base picture, a step edge
// (columns 7 and 8 of 16) their line colour.

namespace {

constexpr Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, grey{128, 128, 128, 255};
constexpr Rgba lavenderBlush{0xFF, 0xF0, 0xF5, 255}, darkGreen{0x00, 0x64, 0x00, 255};
// The first column of the right half: a line may be asserted at 7, the last left column, or at 8.
constexpr int edge = 8;

std::shared_ptr<Effect> sketch(int foreground, int background, int swap) {
    auto effect = SketchEffect::withPick(0);
    effect->settings() = {.foreground = foreground, .background = background, .swap = swap};
    return effect;
}

std::shared_ptr<Effect> colorSketch(int scheme) {
    auto effect = std::make_shared<ColorSketchEffect>();
    effect->setAttributes({{"colorScheme", scheme}, {"pick", 0}});
    return effect;
}

class SketchLooks : public LookFixture {};

TEST_F(SketchLooks, FlatPicturesShowThePaperAndEdgesTheLineColour) {
    struct Case {
        const char* look;
        std::function<std::shared_ptr<Effect>()> make;
        Rgba flatPicture, flat;
        Rgba left, right;  // the two sides of the edge
        int column;        // where the line colour is asserted
        Rgba line;
    };
    // Swapping exchanges the two roles: settings 2 and 3 give a darkGreen line on lavenderBlush,
    // and with swap 1 a lavenderBlush line on darkGreen.
    const Case cases[] = {
        {"sketch", [] { return sketch(0, 0, 0); }, grey, white, black, white, edge, black},
        {"sketch in colour", [] { return sketch(2, 3, 0); }, grey, lavenderBlush, black, white, edge - 1, darkGreen},
        {"sketch swapped", [] { return sketch(2, 3, 1); }, grey, darkGreen, black, white, edge, lavenderBlush},
        {"colour sketch 0", [] { return colorSketch(0); }, grey, grey, black, white, edge, black},
        {"colour sketch 1", [] { return colorSketch(1); }, grey, grey, black, white, edge - 1, white},
        {"colour sketch 5", [] { return colorSketch(5); }, grey, {0, 0, 0, 0}, black, {255, 0, 0, 255}, edge, {255, 0, 0, 255}},
        {"colour sketch 6", [] { return colorSketch(6); }, {255, 0, 0, 255}, {84, 84, 84, 255}, black, {255, 0, 0, 255}, edge,
         {255, 0, 0, 255}},
        {"colour sketch 7", [] { return colorSketch(7); }, {200, 100, 50, 255}, {115, 115, 115, 255}, black, white, edge,
         {255, 0, 0, 255}},
        {"colour edges", [] { return std::make_shared<ColorEdgeEffect>(); }, {200, 100, 50, 255}, {195, 65, 0, 255}, black,
         white, edge - 1, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        usePicture(Picture::flat(16, 8, c.flatPicture));
        const Shown flat = draw(*c.make());
        for (int x : {0, 7, 15}) EXPECT_TRUE(flat.near(x, 4, c.flat, 3)) << "column " << x;
        usePicture(Picture::step(16, 8, edge, c.left, c.right));
        const Shown lined = draw(*c.make());
        EXPECT_TRUE(lined.near(c.column, 4, c.line, 3)) << "the line";
        // Two pixels further from the edge the picture is flat again.
        const int off = c.column < edge ? c.column - 2 : c.column + 2;
        // The probe sits at column 5 for a line at 7 and at column 10 for one at 8. It matters
        // where line and picture share a colour: in scheme 5 both are {255, 0, 0}, so without it a
        // look that merely copied the picture would pass the step check.
        EXPECT_FALSE(lined.near(off, 4, c.line, 3)) << "no line off the edge";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(SketchLooks, PencilOverlayLeavesFlatAreasAndBlackensEdges) {
    const Rgba paperColour{200, 180, 120, 255};
    const std::string paper = writePicture(Picture::flat(8, 8, paperColour), "paper.png");
    loadSynchronously({paper});
    usePicture(Picture::step(16, 8, edge, {100, 100, 100, 255}, {200, 200, 200, 255}));
    const Shown onPaper = draw(*PaperSketchEffect::withName(paper));
    // Column 2 lies on the 100 side and column 13 on the 200 side, yet both give the paper colour:
    // the picture's brightness does not tint the paper.
    EXPECT_TRUE(onPaper.near(2, 4, paperColour, 3));
    EXPECT_TRUE(onPaper.near(13, 4, paperColour, 3));
    for (int x : {edge - 1, edge}) EXPECT_TRUE(onPaper.near(x, 4, black, 3)) << x;

    auto plain = std::make_shared<HalftoneEffect>();
    auto sketched = std::make_shared<HalftoneEffect>();
    sketched->setSketch(true);
    // The unsketched halftone over the same picture is the reference, so the overlay may change
    // columns 7 and 8 only.
    const Shown screen = draw(*plain), overlaid = draw(*sketched);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 8; ++y) {
            const bool line = x == edge - 1 || x == edge;
            const Rgba expected = line ? black : screen.at(x, y);
            EXPECT_TRUE(overlaid.near(x, y, expected, 3)) << x << ", " << y;
        }
}

TEST_F(SketchLooks, PaperTurnsAQuarterInLandscape) {
    // A paper whose lower rows differ from its upper ones.
    Picture halves = Picture::flat(8, 8, {40, 60, 200, 255});
    // The 256 bytes split at 128, the start of row 4; steps of four touch red alone, raising it
    // from 40 to 220. That gap of 180 is far beyond the tolerance of 40 used below.
    for (std::size_t i = halves.rgba.size() / 2; i < halves.rgba.size(); i += 4) halves.rgba[i] = 220;
    const std::string file = writePicture(halves, "halves.png");
    loadSynchronously({file});
    usePicture(Picture::flat(32, 32, grey));
    auto effect = PaperSketchEffect::withName(file);
    const Shown portrait = draw(*effect, 16, 32);
    EXPECT_TRUE(portrait.near(15, 2, portrait.at(0, 2), 2)) << "the paper's rows run across";
    EXPECT_FALSE(portrait.near(0, 29, portrait.at(0, 2), 40)) << "and change up the height";
    // The same effect object draws both views, so the turn cannot be fixed when the effect is
    // made.
    const Shown landscape = draw(*effect, 32, 16, false);
    EXPECT_TRUE(landscape.near(2, 15, landscape.at(2, 0), 2)) << "turned, the rows run up";
    EXPECT_FALSE(landscape.near(29, 0, landscape.at(2, 0), 40)) << "and change across";
}

TEST_F(SketchLooks, ColourSketchAsksForAPreloadUntilItsLinesHaveDrawn) {
    usePicture(Picture::flat(16, 8, grey));
    auto effect = colorSketch(0);
    draw(*effect);
    EXPECT_FALSE(effect->needsPreload());
    Shader::resetPreloadFlags();
    // The effect has drawn already, yet clearing the shared flags makes it ask again: its answer
    // rests on them, not on a memory of its own.
    EXPECT_TRUE(effect->needsPreload());
    effect->preload();
    EXPECT_FALSE(effect->needsPreload());
}

} // namespace
