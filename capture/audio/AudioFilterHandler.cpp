/*
 * Copies each received sound buffer to one channel, queues the copy, and lets a single thread
 * rewrite its samples in place and submit them. The mutex guards the queues and flags, while the
 * semaphore counts wakes: one for a queued buffer, one more for finishing or cancelling. Pitch
 * shifting and pass-through take whole buffers through runBufferLoop. The vocoder instead pulls
 * and pushes bytes through readBuffer and writeBuffer, so its buffers also wait in a second list
 * until they are filled with output. Whichever path runs, main ends in threadEnded, which empties
 * both lists and dispatches the finish block.
 */
#include "capture/audio/AudioFilterHandler.h"

#include "capture/audio/PitchShift.h"
#include "capture/audio/SampleConversion.h"
#include "capture/audio/Vocoder.h"
#include "capture/audio/VoiceFilter.h"
#include "platform/media/BundleResources.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Semaphore.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kCarrierResource = "white512.wav";
constexpr int kVocoderBands = 16;

// The filters work on one channel: a buffer of several channels is mixed down to their mean.
std::vector<std::int16_t> monoSamples(const platform::SampleBuffer& buffer) {
    const int channels = buffer.channelCount();
    const std::vector<std::int16_t>& samples = buffer.samples();
    if (channels <= 1)
        return samples;
    std::vector<std::int16_t> mono(std::size_t(buffer.frameCount()));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        // Summing in int keeps loud channels from overflowing: 32767 + 32767 = 65534, and the mean
        // is 32767 again. The division rounds toward zero, so -3 and 0 give -1.
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[frame * std::size_t(channels) + std::size_t(c)];
        mono[frame] = std::int16_t(sum / channels);
    }
    return mono;
}

} // namespace

struct AudioFilterHandler::PendingBuffer {
    // Kept after the mixdown because submit takes the sample rate and presentation time from it.
    std::shared_ptr<platform::SampleBuffer> received;
    std::vector<std::int16_t> samples; // rewritten in place by the filter

    std::uint64_t byteCount() const { return samples.size() * sizeof(std::int16_t); }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(samples.data()); }
};

AudioFilterHandler::AudioFilterHandler(int audioFilter)
    : audioFilter_(audioFilter), useVocoder_(audioFilterUsesVocoder(audioFilter)),
      readBufferSema_(std::make_unique<platform::Semaphore>(0)) {}

AudioFilterHandler::~AudioFilterHandler() {
    // Cancelling first wakes a thread that waits on the semaphore, so the join does not hang on an
    // idle handler.
    cancel();
    if (thread_.joinable()) {
        if (thread_.get_id() == std::this_thread::get_id())
            thread_.detach();
        else
            thread_.join();
    }
}

void AudioFilterHandler::setSubmitBlock(SubmitBlock block) {
    std::lock_guard lock(listMutex_);
    submitBlock_ = std::move(block);
}

AudioFilterHandler::SubmitBlock AudioFilterHandler::submitBlock() const {
    std::lock_guard lock(listMutex_);
    return submitBlock_;
}

void AudioFilterHandler::setFinishBlock(FinishBlock block) {
    std::lock_guard lock(listMutex_);
    finishBlock_ = std::move(block);
}

AudioFilterHandler::FinishBlock AudioFilterHandler::finishBlock() const {
    std::lock_guard lock(listMutex_);
    return finishBlock_;
}

void AudioFilterHandler::start() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { main(); });
}

void AudioFilterHandler::join() {
    // A thread cannot join itself, so a call from the handler thread returns without waiting.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void AudioFilterHandler::processBuffer(std::shared_ptr<platform::SampleBuffer> buffer) {
    if (!buffer || buffer->mediaType() != platform::MediaType::Audio || buffer->frameCount() == 0)
        return;
    // The mixdown runs before the lock is taken, so the handler thread is not held up by it.
    auto pending = std::make_shared<PendingBuffer>(PendingBuffer{buffer, monoSamples(*buffer)});
    {
        std::lock_guard lock(listMutex_);
        // Tested under the same lock as the push, so no buffer can enter the queue after finish or
        // cancel has set the flag.
        if (finishing_)
            return;
        // Both lists share one PendingBuffer, so the vocoder's output lands in the very buffer its
        // input came from.
        readBufferList_.push_back(pending);
        if (useVocoder_)
            writeBufferList_.push_back(pending);
    }
    // Signalled after the push, so the wake finds the buffer. If finish slips its signal in
    // between, nothing is lost, since only the number of signals matters.
    readBufferSema_->signal();
}

void AudioFilterHandler::finish(FinishBlock completion) {
    bool alreadyEnded = false;
    {
        std::lock_guard lock(listMutex_);
        finishBlock_ = completion;
        finishing_ = true;
        // Storing the block and reading ended_ under one lock pairs with threadEnded: either the
        // thread picks up this completion when it ends, or it has ended already and the completion
        // is dispatched here.
        alreadyEnded = ended_;
    }
    readBufferSema_->signal();
    if (alreadyEnded)
        callFinishBlock(completion);
}

void AudioFilterHandler::cancel() {
    {
        std::lock_guard lock(listMutex_);
        // Set along with cancelled_ so that processBuffer refuses further buffers too.
        finishing_ = true;
        cancelled_ = true;
    }
    readBufferSema_->signal();
}

void AudioFilterHandler::main() {
    if (useVocoder_)
        mainForVocoder();
    else
        mainForPitchShift();
    threadEnded();
}

void AudioFilterHandler::mainForPitchShift() {
    PitchShiftState state; // fresh for every recording: no voice of the previous one comes through
    const float factor = pitchFactorForAudioFilter(audioFilter_);
    // Lives outside the lambda, like the shifter state, so the storage is reused and the state
    // carries over from one buffer to the next.
    std::vector<float> floats;
    runBufferLoop([&](std::vector<std::int16_t>& samples) {
        floats.resize(samples.size());
        std::transform(samples.begin(), samples.end(), floats.begin(), floatFromSample);
        pitch_shift(state, factor, long(floats.size()), kFrameSize, kOversampling, kSampleRate, floats.data(),
                    floats.data());
        std::transform(floats.begin(), floats.end(), samples.begin(), sampleFromFloat);
    });
}

void AudioFilterHandler::mainForVocoder() {
    Vocoder vocoder;
    vocoder.parameters.carrierPath = platform::BundleResources::pathFor(kCarrierResource).string();
    vocoder.parameters.normalize = true;
    vocoder.parameters.volume = 1.0;
    vocoder.parameters.bandCount = kVocoderBands;
    if (!vocoder_open_carrier(vocoder)) {
        mainForPassThrough(); // without a usable carrier the voice stays as it is
        return;
    }
    vocoder.parameters.windowLength = vocoder_window_length(vocoder.modulatorRate);
    vocoder.parameters.overlap = vocoder.parameters.windowLength / 2;
    // Passing the handler as the stream makes the vocoder call readBuffer and writeBuffer on this
    // thread; nothing else drains the lists in this mode.
    vocoder_process(vocoder, *this);
    vocoder_free_buffers(vocoder);
}

void AudioFilterHandler::mainForPassThrough() {
    runBufferLoop([](std::vector<std::int16_t>&) {});
}

void AudioFilterHandler::runBufferLoop(const std::function<void(std::vector<std::int16_t>&)>& process) {
    for (;;) {
        // Three buffers and a finish make four signals: three wakes process a buffer, and the
        // fourth finds the list empty and ends the loop.
        readBufferSema_->wait();
        std::shared_ptr<PendingBuffer> buffer = takeNextBuffer();
        if (!buffer)
            return;
        process(buffer->samples);
        submit(buffer);
    }
}

// Each buffer signals the semaphore once and finishing once more, so every wake finds a buffer
// waiting, or the input ended.
std::shared_ptr<AudioFilterHandler::PendingBuffer> AudioFilterHandler::takeNextBuffer() {
    std::lock_guard lock(listMutex_);
    // Cancelling is tested first, so buffers still queued are dropped rather than filtered.
    if (cancelled_ || readBufferList_.empty())
        return nullptr;
    std::shared_ptr<PendingBuffer> buffer = readBufferList_.front();
    readBufferList_.pop_front();
    // Matters when the vocoder has fallen back to pass-through: processBuffer still fills the
    // write list then, and the two lists must stay in step.
    if (!writeBufferList_.empty() && writeBufferList_.front() == buffer)
        writeBufferList_.pop_front();
    return buffer;
}

bool AudioFilterHandler::inputEnded() const {
    std::lock_guard lock(listMutex_);
    return cancelled_ || (finishing_ && readBufferList_.empty());
}

void AudioFilterHandler::submit(const std::shared_ptr<PendingBuffer>& buffer) {
    // Works on a copy of the block and calls it without the mutex, so the block may call back into
    // the handler without deadlocking.
    const SubmitBlock block = submitBlock();
    if (!block)
        return;
    const platform::SampleBuffer& received = *buffer->received;
    // The samples are given up here, so the caller must be done reading and writing them.
    block(platform::SampleBuffer::audio(std::move(buffer->samples), 1, received.sampleRate(),
                                        received.presentationTime()));
}

void AudioFilterHandler::threadEnded() {
    FinishBlock block;
    {
        std::lock_guard lock(listMutex_);
        ended_ = true;
        readBufferList_.clear();
        writeBufferList_.clear();
        block = finishBlock_;
    }
    if (block)
        callFinishBlock(block);
}

void AudioFilterHandler::callFinishBlock(const FinishBlock& block) {
    platform::dispatchAsyncMain(block);
}

// Serves at most the rest of the front buffer, so a short count is normal and 0 means the input
// has ended. With a 4096-byte buffer and reads of 3000, the first call returns 3000, the second
// returns 1096 and drops the buffer from the read list, and the third starts on the next one.
std::size_t AudioFilterHandler::readBuffer(void* destination, std::size_t length) {
    // The vocoder may ask again after the end: the finishing signal is spent by then.
    if (inputEnded())
        return 0;
    readBufferSema_->wait();
    std::shared_ptr<PendingBuffer> first;
    {
        std::lock_guard lock(listMutex_);
        if (cancelled_ || readBufferList_.empty())
            return 0;
        first = readBufferList_.front();
    }
    const std::uint64_t remaining = first->byteCount() - bytesReadFromBuffer_;
    if (length < remaining) {
        std::memcpy(destination, first->bytes() + bytesReadFromBuffer_, length);
        bytesReadFromBuffer_ += length;
        readBufferSema_->signal(); // the same buffer still has data
        return length;
    }
    std::memcpy(destination, first->bytes() + bytesReadFromBuffer_, remaining);
    {
        std::lock_guard lock(listMutex_);
        readBufferList_.pop_front();
    }
    bytesReadFromBuffer_ = 0;
    return std::size_t(remaining);
}

// Accepts at most the room left in the front buffer, and the caller must offer the rest again:
// with 4096-byte buffers, a second write of 3000 returns 1096, submits the full buffer and leaves
// 1904 bytes over. Input and output share the same storage, so writing must not run ahead of
// reading.
std::size_t AudioFilterHandler::writeBuffer(const void* source, std::size_t length) {
    std::shared_ptr<PendingBuffer> first;
    {
        std::lock_guard lock(listMutex_);
        if (cancelled_ || writeBufferList_.empty())
            return 0; // every received buffer is full: output beyond the input has nowhere to go
        first = writeBufferList_.front();
    }
    const std::uint64_t room = first->byteCount() - bytesWrittenToBuffer_;
    if (length < room) {
        std::memcpy(first->bytes() + bytesWrittenToBuffer_, source, length);
        bytesWrittenToBuffer_ += length;
        return length;
    }
    std::memcpy(first->bytes() + bytesWrittenToBuffer_, source, room);
    {
        std::lock_guard lock(listMutex_);
        writeBufferList_.pop_front();
    }
    bytesWrittenToBuffer_ = 0;
    submit(first);
    return std::size_t(room);
}
