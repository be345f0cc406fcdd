/*
 * Turns a failure into an alert and queues it for the main thread, where whichever presenter is
 * current by then shows it. The two failure paths first write a debug log line on the calling
 * thread, using the text before localization; the microphone alert logs nothing. No state is kept
 * between calls.
 */
#include "capture/writers/RecordingAlerts.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "platform/foundation/Localization.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/CrashReporter.h"

#include <utility>

namespace RecordingAlerts {
namespace {

void present(CameraAlertPresenter::Alert alert) {
    // The closure owns the alert, so nothing refers to the caller's stack once this returns. It is
    // mutable because the alert could not be moved out of a const closure.
    platform::dispatchAsyncMain([alert = std::move(alert)]() mutable {
        CameraAlertPresenter::current()->showAlert(std::move(alert));
    });
}

// The system's words ("Permission denied") read as a sentence of the message.
std::string sentence(std::string_view reason) {
    std::string text(reason);
    // "Permission denied" becomes "Permission denied.", while "Really?" stays as it is. The empty
    // test comes first because back() on an empty string is undefined.
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
    return text;
}

} // namespace

std::string messageFor(std::string_view text, const RecordingError& error) {
    // Tested before the full disk case, so an error 28 that carries no reason still gives the
    // generic text and not a blank message.
    if (error.failureReason.empty()) return platform::localized(text);
    if (error.underlyingCode == kNoSpaceLeftOnDevice) return error.failureReason;
    return platform::localized(text) + " " + sentence(error.failureReason);
}

void showErrorText(std::string_view text, const RecordingError& error) {
    std::string line = "KZVideoWriter: ";
    line.append(text);
    if (!error.description.empty()) line.append(" (").append(error.description).append(")");
    platform::CrashReporter::shared().debugLog(line);

    CameraAlertPresenter::Alert alert;
    alert.title = platform::localized(kTitle);
    alert.message = messageFor(text, error);
    alert.cancelButton = platform::localized("OK");
    present(std::move(alert));
}

void showFailure(std::string_view origin, std::string_view title, std::string_view reason) {
    std::string line(origin);
    line.append(": ").append(title).append(" ").append(reason);
    platform::CrashReporter::shared().debugLog(line);
    CameraAlertPresenter::Alert alert;
    alert.title = platform::localized(title);
    alert.message = sentence(reason);
    alert.cancelButton = platform::localized("OK");
    present(std::move(alert));
}

void showMicrophoneDenied() {
    CameraAlertPresenter::Alert alert;
    alert.title = platform::localized("Unable to record audio.");
    alert.message =
        platform::localized("This app has been denied access to your microphone.  Please check your privacy settings.");
    alert.cancelButton = platform::localized("OK");
    alert.otherButtons = {platform::localized("Help")};
    // Button 0 is "Help", the first of otherButtons; "OK" does nothing further.
    alert.completion = [](int button) {
        if (button == 0) CameraAlertPresenter::current()->openURL(photosHelpPageURL());
    };
    present(std::move(alert));
}

} // namespace RecordingAlerts
