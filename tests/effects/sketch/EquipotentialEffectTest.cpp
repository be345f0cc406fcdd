/*
 * Draws contours over a horizontal grey ramp and compares the columns where the line colour
 * appears with expected sets. Since brightness depends only on the column, a moved level shows as
 * a moved column. One effect object is kept through each test, and later draws pass false so that
 * its shader and setup steps are not run again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "effects/sketch/EquipotentialEffect.h"
#include "tests/effects/sketch/LookFixture.h"

// Contours over a ramp: a line wherever the brightness crosses a level, the levels creeping
// through the brightness once a second.

namespace {

class EquipotentialEffectTest : public LookFixture {
protected:
    // Row 1 stands for the whole picture, as the ramp's rows are all alike. A line two pixels wide
    // would give two columns.
    static std::set<int> lines(const Shown& shown, Rgba line) {
        std::set<int> columns;
        for (int x = 0; x < shown.width; ++x)
            if (shown.near(x, 1, line, 2)) columns.insert(x);
        return columns;
    }
};

TEST_F(EquipotentialEffectTest, LinesCreepThroughTheLevelsOncePerSecond) {
    usePicture(Picture::ramp(64, 4, 250));
    auto contours = std::make_shared<EquipotentialEffect>();
    const Rgba line{0, 0, 0, 255};
    const std::set<int> start = lines(draw(*contours), line);
    EXPECT_EQ(start, (std::set<int>{21, 42}));
    contours->advanceTime(0.5f, 1);
    const std::set<int> half = lines(draw(*contours, false), line);
    // Lines lie about 21 columns apart, so half a level is about 10.5: 21 goes to 10, 42 to 32,
    // and a new line enters at 53.
    EXPECT_EQ(half, (std::set<int>{10, 32, 53})) << "half a level on, each line has moved down the ramp";
    contours->advanceTime(0.5f, 2);
    EXPECT_EQ(lines(draw(*contours, false), line), start) << "a second later the lines are one level on";

    contours->settings().multIndex = 1;
    EXPECT_EQ(lines(draw(*contours, false), line).size(), 5u) << "two levels a unit of brightness";
}

TEST_F(EquipotentialEffectTest, PaperAndLinesComeFromThePaletteAndSwap) {
    usePicture(Picture::ramp(64, 4, 250));
    const Rgba navy{0, 0, 0x80, 255}, lavenderBlush{0xFF, 0xF0, 0xF5, 255};
    auto contours = std::make_shared<EquipotentialEffect>();
    contours->settings() = {.foreground = 1, .background = 3};
    Shown shown = draw(*contours);
    EXPECT_EQ(lines(shown, navy), (std::set<int>{21, 42}));
    // Column 5 is well clear of the line at 21, so it shows the paper.
    EXPECT_TRUE(shown.near(5, 1, lavenderBlush, 2));
    contours->settings().swap = 1;
    shown = draw(*contours, false);
    EXPECT_EQ(lines(shown, lavenderBlush), (std::set<int>{21, 42}));
    EXPECT_TRUE(shown.near(5, 1, navy, 2));
}

} // namespace
