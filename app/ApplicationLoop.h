#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "app/LaunchEffect.h"

namespace platform {
struct Image;
}

// The desktop process around the application delegate: makes the delegate by class
// name and the window with its root controller from storyboard "Main", restores saved state, runs
// the launch, turns the SDL window's events into touches and lifecycle calls, and on a quit request
// (closing the window, or SIGTERM) saves state and ends cleanly. Prints "vantor: ready" once the
// first frame is on screen. Main thread.
class ApplicationLoop {
public:
    struct Options {
        // Ends after this many presented frames (headless smoke runs); negative runs until quit.
        int frameLimit = -1;
        // Opened once the effect grid shows, as a tap on its cell.
        std::optional<EffectName> openEffect;
        // The main source in place of the camera, as a picture chosen in the application.
        std::shared_ptr<platform::Image> sourcePicture;
        // Rewritten with the view tree's dump whenever the tree changes (window checks).
        std::optional<std::filesystem::path> dumpViewsFile;
    };

    // Answers the process's exit status.
    static int run(std::string_view delegateClassName, const Options& options);
    // Async-signal-safe: only raises a flag that the loop turns into the window-close request.
    static void requestTermination();
};
