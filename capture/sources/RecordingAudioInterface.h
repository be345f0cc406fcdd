#pragma once

#include "platform/foundation/MediaTime.h"

#include <memory>

namespace platform {
class SampleBuffer;
}

// What the camera asks of the movie writer about sound: whether the movie follows a sound clock
// (its pictures are then stamped with the sound's time) and where microphone buffers go. A movie
// writer that records sound implements it besides VideoWriterInterface.
class RecordingAudioInterface {
public:
    virtual ~RecordingAudioInterface() = default;
    virtual bool hasAudioTime() const = 0;
    virtual platform::MediaTime audioTime() const = 0;
    virtual bool needsAudio() const = 0;
    virtual void processAudioSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer) = 0;
};
