/*
 * Pins down the device class chosen from a machine name or from the environment, the tall screen
 * limit, the permission defaults and the strip that subtractRect leaves. The two larger tests walk
 * through tables and name the failing row with SCOPED_TRACE. Each environment setting sits in an
 * EnvironmentScope with a block of its own, so that it does not overlap the next one.
 */
#include "app/DeviceQueries.h"
#include "app/SubtractRect.h"

#include <gtest/gtest.h>

#include "tests/support/EnvironmentScope.h"

TEST(DeviceQueries, DeviceClassByMachineIdentifier) {
    struct Case {
        const char* machine;
        bool phone;
        int expected;
    };
    // The phone flag matters where the name tells no model: "aarch64" with true gives 5, "x86_64"
    // with false gives 2. Close names can differ, as iPhone4,1 gives 4 and iPhone4,2 gives 5.
    const Case cases[] = {
        {"iPhone2,1", true, 0},  {"iPhone2,2", true, 5}, {"iPhone3,1", true, 1}, {"iPod4,1", false, 1},
        {"iPod5,1", false, 3},   {"iPad3,4", false, 2},  {"i386", false, 4},     {"iPhone4,1", true, 4},
        {"iPhone4,2", true, 5},  {"iPhone5,1", true, 5}, {"iPhone6,2", true, 5}, {"x86_64", false, 2},
        {"aarch64", true, 5},    {"", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(deviceClassForMachine(c.machine, c.phone), c.expected);
    }
}

TEST(DeviceQueries, ADesktopIsATabletClassUnlessConfigured) {
    {
        EnvironmentScope unset("VANTOR_DEVICE_CLASS", nullptr);
        EXPECT_FALSE(isPhone());
        EXPECT_EQ(deviceClass(), 2);
    }
    {
        EnvironmentScope oldest("VANTOR_DEVICE_CLASS", "0");
        EXPECT_EQ(deviceClass(), 0);
    }
    // Values outside the range or with trailing text give the same class 2 as an unset variable.
    for (const char* bad : {"6", "-1", "2x", ""}) {
        SCOPED_TRACE(bad);
        EnvironmentScope invalid("VANTOR_DEVICE_CLASS", bad);
        EXPECT_EQ(deviceClass(), 2);
    }
}

TEST(DeviceQueries, TallScreenIsStrictlyAboveOnePointSeven) {
    EXPECT_TRUE(isTallScreenSize({100, 171}));
    // 170 / 100 is the limit itself and does not count as tall. The size below has no ratio at all
    // and must still answer false.
    EXPECT_FALSE(isTallScreenSize({100, 170}));
    EXPECT_FALSE(isTallScreenSize({0, 0}));
}

TEST(DeviceQueries, NoPermissionServiceMeansAuthorisedLibraryAndNoRecordPermission) {
    EXPECT_EQ(photoLibraryAuthorizationStatus(), PhotoLibraryAuthorization::Authorized);
    EXPECT_FALSE(supportsRecordPermission());
}

TEST(SubtractRect, KeepsTheLargestStripBesideTheObstacle) {
    using platform::Rect;
    struct Case {
        const char* name;
        Rect obstacle;
        Rect expected;
    };
    const Rect r = Rect::make(0, 0, 100, 200);
    // The obstacle leaves a strip on each side of it, and the one with the largest area wins. For
    // the obstacle at (50, 100) the left strip is 50 x 200 and the upper one 100 x 100, both
    // 10000, and the left one is taken. A covering obstacle leaves no area anywhere, so the result
    // is the left strip with width 0.
    const Case cases[] = {
        {"no overlap", Rect::make(200, 0, 10, 10), r},
        {"empty obstacle", Rect::make(10, 10, 0, 0), r},
        {"bar at the bottom", Rect::make(0, 150, 100, 50), Rect::make(0, 0, 100, 150)},
        {"bar on the right", Rect::make(80, 0, 20, 200), Rect::make(0, 0, 80, 200)},
        {"bar on the left", Rect::make(0, 0, 30, 200), Rect::make(30, 0, 70, 200)},
        {"equal left and right strips choose the left", Rect::make(40, 0, 20, 200), Rect::make(0, 0, 40, 200)},
        {"equal upper and lower strips choose the upper", Rect::make(0, 90, 100, 20), Rect::make(0, 0, 100, 90)},
        {"equal horizontal and vertical choose the horizontal", Rect::make(50, 100, 50, 100),
         Rect::make(0, 0, 50, 200)},
        {"covering obstacle leaves a zero-width strip", Rect::make(-10, -10, 200, 300), Rect::make(0, 0, 0, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(subtractRect(r, c.obstacle), c.expected);
    }
}
