#pragma once

#include <memory>

#include "platform/foundation/MediaTime.h"

namespace platform {
class SampleBuffer;
}

// What the sources that do not come from the camera ask of the movie writer: its recording clock
// for the frames of a still picture, and where the microphone's sound goes. The movie writer
// answers it besides VideoWriterInterface; sources find it by a cast of their video writer.
class RecordingClock {
public:
    virtual ~RecordingClock() = default;
    // Seconds recorded, pauses left out.
    virtual double recordTime() const = 0;
    virtual bool hasAudioTime() const = 0;
    virtual platform::MediaTime audioTime() const = 0;
    virtual void processAudioSampleBuffer(std::shared_ptr<platform::SampleBuffer> sampleBuffer) = 0;
};
