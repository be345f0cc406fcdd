/*
 * Opens an SDL capture device and turns the blocks arriving on SDL's audio thread into stamped
 * PcmBuffers for the delivery function, through the serial queue when there is one. The mutex
 * guards the device handle and the error text; the stamping state belongs to the callback and is
 * reset only before a device is opened. The callback works on a raw pointer to State, so the
 * device has to be closed before State goes, which the destructor sees to.
 */
#include "platform/media/av/AudioCapture.h"

#include <SDL.h>

#include <mutex>

#include "platform/media/av/SdlAudio.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/SerialQueue.h"

namespace platform {

struct AudioCapture::State {
    Delivery delivery;
    std::shared_ptr<SerialQueue> queue;
    std::string deviceName;
    mutable std::mutex mutex;
    SDL_AudioDeviceID device = 0;
    std::string error;
    // Touched only on SDL's audio thread while the device runs.
    bool haveFirstTime = false;
    double firstTime = 0;
    std::int64_t framesDelivered = 0;

    static void receive(void* userdata, Uint8* stream, int bytes) {
        auto* self = static_cast<State*>(userdata);
        PcmBuffer buffer;
        buffer.sampleRate = kSampleRate;
        buffer.channels = 1;
        buffer.samples.assign(reinterpret_cast<const std::int16_t*>(stream),
                              reinterpret_cast<const std::int16_t*>(stream) + bytes / int(sizeof(std::int16_t)));
        if (!self->haveFirstTime) {
            // A block arrives once it is full, so its first sample is already one block old: 1024
            // frames arriving at 10.000 s give a first time of about 9.977, and the second block
            // is stamped 10.000.
            self->firstTime = Clock::current().now() - buffer.duration();
            self->haveFirstTime = true;
        }
        buffer.presentationTime = self->firstTime + double(self->framesDelivered) / kSampleRate;
        self->framesDelivered += std::int64_t(buffer.frameCount());
        if (self->queue) {
            // The closure owns the samples and a copy of the delivery function, so a block still
            // queued does not depend on State being alive.
            self->queue->async([delivery = self->delivery, buffer = std::move(buffer)] { delivery(buffer); });
        } else {
            self->delivery(buffer);
        }
    }
};

AudioCapture::AudioCapture(Delivery delivery, std::shared_ptr<SerialQueue> queue, std::string deviceName)
    : state_(std::make_shared<State>()) {
    state_->delivery = std::move(delivery);
    state_->queue = std::move(queue);
    state_->deviceName = std::move(deviceName);
}

AudioCapture::~AudioCapture() { stop(); }

bool AudioCapture::hasDevice() {
    std::string ignored;
    return startSdlAudio(ignored) && SDL_GetNumAudioDevices(1) > 0;
}

bool AudioCapture::start() {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (s.device) return true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &State::receive;
    want.userdata = &s;
    SDL_AudioSpec have{};
    // No callback runs while device is 0, so the stamping state can be cleared without racing
    // receive(), and a restart takes a fresh first time.
    s.haveFirstTime = false;
    s.framesDelivered = 0;
    std::string why;
    s.device = openSdlAudioDevice(SoundDirection::Capture, s.deviceName, want, have, why);
    if (!s.device) {
        s.error = std::string("AudioCapture: cannot open the microphone") +
                  (s.deviceName.empty() ? "" : " \"" + s.deviceName + "\"") + ": " + why;
        return false;
    }
    s.error.clear();
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void AudioCapture::stop() {
    std::lock_guard lock(state_->mutex);
    if (!state_->device) return;
    // Closing waits for a callback under way; blocks already queued still arrive.
    SDL_CloseAudioDevice(state_->device);
    state_->device = 0;
}

bool AudioCapture::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->device != 0;
}

std::string AudioCapture::error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

} // namespace platform
