#pragma once

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

// What the settings reach outside this layer, filled in by the application at launch; a missing
// entry leaves its row without effect.
struct SettingsScreens {
    // The More Images screen, presented over the settings.
    std::function<std::shared_ptr<platform::ViewController>()> moreImages;
    // Starts the photo-library picker for one picture or movie over `presenter`; a pick makes it the
    // main source. `closed(picked)` runs once the picker has gone.
    std::function<void(const std::shared_ptr<platform::ViewController>& presenter, std::function<void(bool picked)> closed)>
        pickImage;

    static void install(SettingsScreens screens);
    static SettingsScreens installed();
};
