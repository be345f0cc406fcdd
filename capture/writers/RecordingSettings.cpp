/*
 * Answers the recording switches from the user defaults on each call, caching nothing;
 * videoShowButtons alone is a constant.
 */
#include "capture/writers/RecordingSettings.h"

#include "capture/writers/PictureWriter.h"
#include "platform/foundation/UserDefaults.h"

namespace RecordingSettings {

bool copyToCameraRoll() { return PictureWriter::copyToCameraRoll(); }

bool videoShowButtons() { return false; }

bool videoFastSwitch() { return platform::UserDefaults::standard().boolForKey("videoFastSwitch"); }

// The stored key is the negative, so syncing is on until the user turns it off.
bool videoSyncStart() { return !platform::UserDefaults::standard().boolForKey("noVideoSyncStart"); }

bool videoSyncStop() { return !platform::UserDefaults::standard().boolForKey("noVideoSyncStop"); }

} // namespace RecordingSettings
