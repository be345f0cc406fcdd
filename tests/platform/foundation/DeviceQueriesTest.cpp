/*
 * Checks how the platform layer describes the machine: its device class, its screen shape and its
 * permissions. The class comes from a machine identifier or from an environment variable, and the
 * screen size from an installable provider function. Both the variable and the provider are
 * process-wide, so the tests change them only for a while and put them back.
 */
#include "platform/foundation/DeviceQueries.h"

#include <gtest/gtest.h>

#include "tests/support/EnvironmentScope.h"

TEST(DeviceQueries, DeviceClassByMachineIdentifier) {
    struct Case {
        const char* machine;
        bool phone;
        int expected;
    };
    // Identifiers are matched whole: "iPhone2,1" answers 0 while "iPhone2,2" answers 5. The phone
    // flag matters where the name does not decide: "aarch64" as a phone gives 5, while "x86_64"
    // and an empty name without the flag give 2.
    const Case cases[] = {
        {"iPhone2,1", true, 0},  {"iPhone2,2", true, 5}, {"iPhone3,1", true, 1}, {"iPod4,1", false, 1},
        {"iPod5,1", false, 3},   {"iPad3,4", false, 2},  {"i386", false, 4},     {"iPhone4,1", true, 4},
        {"iPhone4,2", true, 5},  {"iPhone5,1", true, 5}, {"iPhone6,2", true, 5}, {"x86_64", false, 2},
        {"aarch64", true, 5},    {"", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(platform::deviceClassForMachine(c.machine, c.phone), c.expected);
    }
}

TEST(DeviceQueries, ADesktopIsATabletClassUnlessConfigured) {
    {
        EnvironmentScope unset("VANTOR_DEVICE_CLASS", nullptr);
        EXPECT_FALSE(platform::isPhone());
        EXPECT_EQ(platform::deviceClass(), 2);
    }
    {
        EnvironmentScope oldest("VANTOR_DEVICE_CLASS", "0");
        EXPECT_EQ(platform::deviceClass(), 0);
    }
    // Out-of-range and malformed values are not clamped; they give the same class 2 as an unset
    // variable.
    for (const char* bad : {"6", "-1", "2x", ""}) {
        SCOPED_TRACE(bad);
        EnvironmentScope invalid("VANTOR_DEVICE_CLASS", bad);
        EXPECT_EQ(platform::deviceClass(), 2);
    }
}

// 171/100 is 1.71 and counts as tall, while exactly 1.7 does not. A size of zero answers false.
TEST(DeviceQueries, TallScreenIsStrictlyAboveOnePointSeven) {
    EXPECT_TRUE(platform::isTallScreenSize({100, 171}));
    EXPECT_FALSE(platform::isTallScreenSize({100, 170}));
    EXPECT_FALSE(platform::isTallScreenSize({0, 0}));
}

TEST(DeviceQueries, NoPermissionServiceMeansAuthorisedLibraryAndNoRecordPermission) {
    EXPECT_EQ(platform::photoLibraryAuthorizationStatus(), platform::PhotoLibraryAuthorization::Authorized);
    EXPECT_FALSE(platform::supportsRecordPermission());
}

namespace {

// The provider is a plain function and cannot capture anything, so the test hands it each size
// through this variable.
platform::Size installedScreen;
platform::Size installedScreenSize() { return installedScreen; }

} // namespace

TEST(DeviceQueries, TheScreenIsWhatItsProviderAnswersTurnedUpright) {
    struct Case {
        const char* name;
        platform::Size screen;
        platform::Size portrait;
        bool tall;
    };
    // 1920x1080 has its sides swapped and gives 1920/1080 = 1.78, which is tall; 1280/800 = 1.6 is
    // not.
    const Case cases[] = {
        {"a landscape window turns upright", {1920, 1080}, {1080, 1920}, true},
        {"an upright window stays", {800, 1280}, {800, 1280}, false},
        {"a minimised window has no size", {0, 0}, {0, 0}, false},
    };
    const auto previous = platform::setScreenSizeProvider(&installedScreenSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installedScreen = c.screen;
        EXPECT_EQ(platform::portraitScreenSize(), c.portrait);
        EXPECT_EQ(platform::isTallScreen(), c.tall);
    }
    platform::setScreenSizeProvider(nullptr);
    EXPECT_EQ(platform::portraitScreenSize(), platform::Size{}) << "no screen before one is installed";
    // Restores the provider saved above, which the null provider had replaced.
    platform::setScreenSizeProvider(previous);
}
