#pragma once

#include <string>
#include <string_view>

#include "capture/writers/RecordingError.h"

// The movie writer's alerts, shown through the installed alert presenter on the main thread.
namespace RecordingAlerts {

inline constexpr const char* kTitle = "Recording Error";
inline constexpr int kNoSpaceLeftOnDevice = 28;

// The message of a "Recording Error" alert: the localized text, or the underlying failure reason when
// the disk is full (the generic text would hide the one thing the user can do something about).
std::string messageFor(std::string_view text, const RecordingError& error);
// "Recording Error" with the message and one "OK" button; the error goes to the debug log.
void showErrorText(std::string_view text, const RecordingError& error);
// A failure of our own without a text of the writer: titled with its description, its reason as
// the message (a file that could not be deleted).
void showError(const std::string& description, const std::string& reason);
// "Unable to record audio.", with "Help" opening the privacy help page.
void showMicrophoneDenied();

} // namespace RecordingAlerts
