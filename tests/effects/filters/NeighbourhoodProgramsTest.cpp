#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/filters/ColorSeparationEffect.h"
#include "effects/filters/EmbossEffect.h"
#include "effects/filters/EngravingEffect.h"
#include "tests/effects/filters/FilterTestSupport.h"

// The looks that read a pixel's neighbours or shifted places: where on the screen each part of a
// small fixture ends up.

namespace {

class NeighbourhoodProgramsTest : public FilterTest {
protected:
    // Fraction of the pixels of a target column that are clear (0, 0, 0, 0); the rest must be `line`.
    double clearFraction(const RenderTarget& target, int x, Rgba line) {
        int clear = 0;
        for (int y = 0; y < target.height(); ++y) {
            const Rgba p = pixelAt(x, y);
            if (p.r == 0 && p.g == 0 && p.b == 0 && p.a == 0) {
                ++clear;
            } else {
                EXPECT_NEAR(p.r, line.r, 2) << "row " << y;
                EXPECT_NEAR(p.g, line.g, 2) << "row " << y;
                EXPECT_NEAR(p.b, line.b, 2) << "row " << y;
                EXPECT_EQ(p.a, 255) << "row " << y;
            }
        }
        return double(clear) / target.height();
    }
};

TEST_F(NeighbourhoodProgramsTest, EmbossLightsABrightSquareOnItsLeftAndLowerEdges) {
    // A white square (columns and rows 2 to 5) on black; symmetric, so a source seen upside down
    // shows it in the same place and only the meaning of "up" can change the shading.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(x >= 2 && x <= 5 && y >= 2 && y <= 5 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    setPicture(8, 8, pixels);
    RenderTarget target(8, 8);
    struct Case {
        const char* name;
        Mat3 sourceMatrix;
    };
    const Case cases[] = {
        {"source upright", mat3Identity()},
        {"source stored upside down", Mat3{1, 0, 0, 0, -1, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment->sourceMatrix = c.sourceMatrix;
        EmbossEffect emboss;
        prepare(emboss, target);
        drawFrame(emboss, target, 0);
        // Flat areas, inside and out, are the middle grey.
        expectPixelNear(3, 3, {128, 128, 128, 255}, 2);
        expectPixelNear(0, 7, {128, 128, 128, 255}, 2);
        // The left edge, on both sides of it, faces the light; so does the lower edge.
        for (int x : {1, 2}) expectPixelNear(x, 3, {230, 230, 230, 255}, 3);
        for (int y : {1, 2}) expectPixelNear(4, y, {163, 163, 163, 255}, 3);
        // The right and upper edges face away from it.
        for (int x : {5, 6}) expectPixelNear(x, 3, {0, 0, 0, 255}, 1);
        for (int y : {5, 6}) expectPixelNear(4, y, {0, 0, 0, 255}, 1);
    }
}

TEST_F(NeighbourhoodProgramsTest, EngravingLinesThickenWithDarkness) {
    struct Case {
        const char* name;
        bool color;
        Rgba dark, light, darkLine, lightLine;
        double darkClear, lightClear;
    };
    // Lines every 5 pixels: 4 of 5 rows of a band are line where the picture is 3/4 dark, 1 of 5
    // where it is 1/4 dark.
    const Case cases[] = {
        {"white", false, {64, 64, 64, 255}, {192, 192, 192, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, 0.8, 0.2},
        {"in colour", true, {0, 0, 160, 255}, {200, 150, 100, 255}, {0, 0, 255, 255}, {255, 191, 128, 255}, 0.8, 0.4},
    };
    RenderTarget target(40, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setColumns({c.dark, c.light});
        auto engraving = EngravingEffect::withColorFlag(c.color);
        prepare(*engraving, target);
        drawFrame(*engraving, target, 0);
        EXPECT_NEAR(clearFraction(target, 10, c.darkLine), c.darkClear, 0.02);
        EXPECT_NEAR(clearFraction(target, 30, c.lightLine), c.lightClear, 0.02);
    }
}

TEST_F(NeighbourhoodProgramsTest, ColorSeparationSwapsItsShiftsLeftOfTheCentre) {
    // One white column in the middle of black; a tap at x shifts red by x and blue by -x (in
    // texture widths, x in effect units).
    std::vector<Rgba> columns(16, Rgba{0, 0, 0, 255});
    columns[8] = {255, 255, 255, 255};
    setColumns(columns, 4);
    RenderTarget target(16, 4);
    struct Case {
        const char* name;
        bool color;
        float tapX;
        int redColumn, blueColumn;
        Rgba red, green, blue;
    };
    const Case cases[] = {
        {"tap right of the centre", true, 0.25f, 12, 4, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {"tap left of the centre", true, -0.25f, 4, 12, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {"in grey", false, 0.25f, 12, 4, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto separation = ColorSeparationEffect::withColor(c.color);
        prepare(*separation, target);
        separation->tapAtPoint({c.tapX, 0});
        drawFrame(*separation, target, 0);
        for (int y : {0, 3}) {
            expectPixelNear(c.redColumn, y, c.red, 2);
            expectPixelNear(8, y, c.green, 2);
            expectPixelNear(c.blueColumn, y, c.blue, 2);
            expectPixelNear(0, y, {0, 0, 0, 255}, 1);
        }
    }
}

} // namespace
