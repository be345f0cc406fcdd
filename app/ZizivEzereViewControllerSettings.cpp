#include "app/ZizivEzereViewControllerSettings.h"

#include "app/ZizivEzereViewController.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cstdint>

std::atomic<int> selfTimerDuration{0};
std::atomic<bool> copyToCameraRoll{true};
std::atomic<bool> logoOnPictures{false};
std::atomic<bool> logoOnVideos{false};
std::atomic<bool> videoSyncStart{true};
std::atomic<bool> videoSyncStop{true};
std::atomic<bool> videoShowButtons{false};
std::atomic<bool> videoFastSwitch{false};
std::atomic<bool> oldEffectsGrid{false};

std::atomic<int> aspectRatioSetting{0};
std::atomic<bool> scaleToFillView{true};
std::atomic<bool> allow1080Recording{true};
std::atomic<bool> stateRestored{false};

// No defaults are registered: a missing key reads as false or 0, which is why several keys name the
// opposite of their setting.
void ZizivEzereViewController::loadFromDefaults() {
    const auto& defaults = platform::UserDefaults::standard();
    // The defaults file is outside input: a duration beyond an hour is no self-timer anyone chose.
    ::selfTimerDuration = static_cast<int>(std::clamp<std::int64_t>(defaults.integerForKey("selfTimerDuration"), 0, 3600));
    ::copyToCameraRoll = !defaults.boolForKey("dontCopyToCameraRoll");
    ::logoOnPictures = defaults.boolForKey("logoOnPictures");
    ::logoOnVideos = defaults.boolForKey("logoOnVideos");
    ::videoSyncStart = !defaults.boolForKey("noVideoSyncStart");
    ::videoSyncStop = !defaults.boolForKey("noVideoSyncStop");
    ::videoShowButtons = false;
    ::videoFastSwitch = defaults.boolForKey("videoFastSwitch");
    ::oldEffectsGrid = defaults.boolForKey("oldEffectsGrid");
}
