#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/sources/CameraAlertPresenter.h"

namespace platform {
class SampleBuffer;
}

// Helpers for the recording tests: alerts caught instead of shown, sound files made on the spot and a
// way to let the writer's own threads finish while the main run loop and the queues are driven by hand.
namespace recordingtest {

class CaughtAlerts : public CameraAlertPresenter {
public:
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    void openURL(const std::string& url) override { openedURLs.push_back(url); }
    std::vector<Alert> alerts;
    std::vector<std::string> openedURLs;
};

// Turns the main run loop and drains the start-stop queue until `done` answers true (or a generous
// bound of turns has passed, so a broken recording fails the test instead of hanging it).
bool runUntil(const std::function<bool()>& done);

// A 16-bit PCM WAV file of a sine of `frequency` Hz.
void writeSineWav(const std::filesystem::path& path, double seconds, int rate, int channels, double frequency);
// The same as an AIFF file, written by the application's own sound-file writer.
void writeSineAiff(const std::filesystem::path& path, double seconds, int rate, int channels, double frequency);

// One block of microphone sound: mono 44100 Hz sine samples starting at sample `firstSample`.
std::shared_ptr<platform::SampleBuffer> microphoneBlock(std::int64_t firstSample, int frames, double startSeconds);

} // namespace recordingtest
