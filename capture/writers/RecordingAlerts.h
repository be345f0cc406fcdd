#pragma once

#include <string>
#include <string_view>

#include "capture/writers/RecordingError.h"

// The writers' alerts, shown through the installed alert presenter on the main thread.
namespace RecordingAlerts {

inline constexpr const char* kTitle = "Recording Error";
inline constexpr int kNoSpaceLeftOnDevice = 28;

// The message of a "Recording Error" alert: the localized text followed by the reason (permission
// denied, the music file that cannot be used), or the reason alone when the disk is full (the
// generic text would hide the one thing the user can do something about).
std::string messageFor(std::string_view text, const RecordingError& error);
// "Recording Error" with the message and one "OK" button; the error goes to the debug log.
void showErrorText(std::string_view text, const RecordingError& error);
// A failure outside a recording's own steps (a copy into the photo library, a picture that could not
// be saved, a file that could not be deleted): titled with the text, the reason as the message, one
// "OK" button. `origin` begins the debug log line.
void showFailure(std::string_view origin, std::string_view title, std::string_view reason);
// "Unable to record audio.", with "Help" opening the privacy help page.
void showMicrophoneDenied();

} // namespace RecordingAlerts
