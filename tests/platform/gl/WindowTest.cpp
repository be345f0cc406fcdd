#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gl/Window.h"
#include "tests/support/EnvironmentScope.h"

namespace {

// Without a reachable display server SDL would hand out an offscreen window, which the
// application would then run in, invisibly. Only a driver asked for by name may be one of those.
TEST(Window, AnUnreachableDisplayGivesNoWindowUnlessOffscreenIsAskedFor) {
    const char* nowhere = ":4242";
    if (std::filesystem::exists("/tmp/.X11-unix/X4242")) GTEST_SKIP() << "display " << nowhere << " exists";
    EnvironmentScope display("DISPLAY", nowhere);
    EnvironmentScope wayland("WAYLAND_DISPLAY", nullptr);
    struct Case {
        const char* driver;
        bool window;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"offscreen", true}}) {
        SCOPED_TRACE(c.driver ? c.driver : "any driver");
        EnvironmentScope driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(platform::Window::create() != nullptr, c.window);
    }
}

} // namespace
