#pragma once

#include <string>

struct AVCodecContext;

namespace platform {

// The real-time H.264 set-up the movie writer records with: libx264, yuv420p, BT.601 video range,
// preset "veryfast" with tune "zerolatency" (no B-frames, no look-ahead, so every frame comes out as
// soon as it goes in and the presentation times stay in order), average bit rate as given.
struct H264EncoderSettings {
    int width = 0;  // even
    int height = 0; // even
    double averageBitRate = 0; // bits per second
    int nominalFrameRate = 30; // for rate control; the times themselves may vary
    int timeBaseDenominator = 90000;
    bool globalHeader = true; // QuickTime keeps the parameter sets in the sample description
};

// The slice threads the encoder runs: a few, whatever the machine. One falls behind the camera
// on a busy machine; as many as there are cores wait, frame after frame, for the one the scheduler
// serves last (on a loaded 15-core machine 15 threads encode 720p at half the rate of 3).
int h264EncoderThreadCount();

// Opens a libx264 encoder context with these settings; nullptr and `error` set when it fails.
AVCodecContext* openH264Encoder(const H264EncoderSettings& settings, std::string& error);

} // namespace platform
