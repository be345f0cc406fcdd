#pragma once

#include <atomic>

// The user's settings as the main view controller last read them from the user defaults
// (loadFromDefaults), and the run-time values its set-up gives the rest of the application. Read
// from any thread; written on the main thread.

// Seconds of the self-timer; 0 is no self-timer.
extern std::atomic<int> selfTimerDuration;
extern std::atomic<bool> copyToCameraRoll;
extern std::atomic<bool> logoOnPictures;
extern std::atomic<bool> logoOnVideos;
extern std::atomic<bool> videoSyncStart;
extern std::atomic<bool> videoSyncStop;
// Controls stay visible while recording: never, this application has no such setting.
extern std::atomic<bool> videoShowButtons;
extern std::atomic<bool> videoFastSwitch;
extern std::atomic<bool> oldEffectsGrid;

// 0 matches the screen; the other values are the aspect-ratio choices.
extern std::atomic<int> aspectRatioSetting;
extern std::atomic<bool> scaleToFillView;
// A high-resolution recording may use a short side of 1080.
extern std::atomic<bool> allow1080Recording;
// Saved state was decoded (or the effect was expanded): the tutorial after a tap is not started.
extern std::atomic<bool> stateRestored;
