#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/av/AudioCapture.h"

namespace {

TEST(AudioCapture, AMissingMicrophoneIsReportedNotFatal) {
    // Without a sound server the dummy driver stands in; it knows no named microphones.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    int delivered = 0;
    platform::AudioCapture capture([&](const platform::PcmBuffer&) { ++delivered; }, nullptr,
                                   "no such microphone");
    EXPECT_FALSE(capture.start());
    EXPECT_FALSE(capture.running());
    EXPECT_EQ(capture.error().rfind("AudioCapture: ", 0), 0u) << capture.error();
    capture.stop(); // harmless when not running
    EXPECT_EQ(delivered, 0);
}

} // namespace
