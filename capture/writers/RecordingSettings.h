#pragma once

// The recording switches the user keeps in the user defaults, read when they are needed so a change
// in the settings screen counts from the next recording (or the next loop of a movie source) on.
namespace RecordingSettings {

// A finished movie is also copied into the photo library unless "dontCopyToCameraRoll" is set (the
// same switch as for pictures).
bool copyToCameraRoll();
// The controls stay visible while recording; this system never shows them.
bool videoShowButtons();
bool videoFastSwitch();
// A movie source restarts its movie when a recording starts, unless "noVideoSyncStart" is set.
bool videoSyncStart();
// A recording over a movie source stops at the movie's end, unless "noVideoSyncStop" is set.
bool videoSyncStop();

} // namespace RecordingSettings
