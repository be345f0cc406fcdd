#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/av/PcmBuffer.h"

namespace platform {

class SerialQueue;

// The microphone through SDL audio capture: 44100 Hz mono 16-bit blocks of about 1024 samples, each
// stamped with the platform Clock time of its first sample (the first block's arrival less its
// length, then counted on by samples so the times never jitter), delivered on a queue.
class AudioCapture {
public:
    using Delivery = std::function<void(const PcmBuffer&)>;
    static constexpr int kSampleRate = 44100;

    // `deviceName` empty: the default microphone. Without `queue` the blocks arrive on SDL's thread.
    AudioCapture(Delivery delivery, std::shared_ptr<SerialQueue> queue = nullptr, std::string deviceName = {});
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // False, with error(), when there is no microphone or it cannot be opened.
    bool start();
    void stop();
    bool running() const;
    std::string error() const;

    // Whether SDL lists any capture device at all.
    static bool hasDevice();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace platform
