#include "capture/writers/RecordingAlerts.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "platform/foundation/Localization.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/CrashReporter.h"

#include <utility>

namespace RecordingAlerts {
namespace {

void present(CameraAlertPresenter::Alert alert) {
    platform::dispatchAsyncMain([alert = std::move(alert)]() mutable {
        CameraAlertPresenter::current()->showAlert(std::move(alert));
    });
}

} // namespace

std::string messageFor(std::string_view text, const RecordingError& error) {
    if (error.underlyingCode == kNoSpaceLeftOnDevice && !error.failureReason.empty()) return error.failureReason;
    return platform::localized(text);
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

void showError(const std::string& description, const std::string& reason) {
    platform::CrashReporter::shared().debugLog("KZVideoWriter: " + description + " " + reason);
    CameraAlertPresenter::Alert alert;
    alert.title = description;
    alert.message = reason;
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
    alert.completion = [](int button) {
        if (button == 0) CameraAlertPresenter::current()->openURL(photosHelpPageURL());
    };
    present(std::move(alert));
}

} // namespace RecordingAlerts
