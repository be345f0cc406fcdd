#pragma once

#include "capture/audio/VocoderStream.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
class SampleBuffer;
class Semaphore;
} // namespace platform

// Changes the voice of one recording on a thread of its own: the writer hands it every sound buffer,
// the thread pitch-shifts (filters 1 to 5) or vocodes (filter 6 and above) the samples and hands
// each finished buffer, same timing, one channel, back through the submit block in arrival order.
// Finishing lets the thread work through what is still queued, so the movie's sound keeps its tail;
// cancelling (and letting the handler go) drops it.
class AudioFilterHandler : public VocoderStream {
public:
    using SubmitBlock = std::function<void(std::shared_ptr<platform::SampleBuffer> buffer)>;
    using FinishBlock = std::function<void()>;

    static constexpr int kFrameSize = 2048;
    static constexpr int kOversampling = 4;
    static constexpr float kSampleRate = 44100;

    explicit AudioFilterHandler(int audioFilter);
    // A handler still running is cancelled and its thread joined.
    ~AudioFilterHandler() override;
    AudioFilterHandler(const AudioFilterHandler&) = delete;
    AudioFilterHandler& operator=(const AudioFilterHandler&) = delete;

    // Runs on the handler thread; set it before start().
    void setSubmitBlock(SubmitBlock block);
    SubmitBlock submitBlock() const;
    // Runs on the main thread once the handler thread has ended.
    void setFinishBlock(FinishBlock block);
    FinishBlock finishBlock() const;

    void start();
    // Any thread. Buffers without sound, and every buffer once finishing, are let go at once.
    void processBuffer(std::shared_ptr<platform::SampleBuffer> buffer);
    // Stops taking buffers; the thread filters and submits those still waiting, then ends, and
    // `completion` runs on the main thread.
    void finish(FinishBlock completion);
    // Stops at once: buffers still waiting are let go unfiltered and unsubmitted; a completion set by
    // finish still runs when the thread has ended.
    void cancel();
    // Waits until the handler thread has ended (never call it from the submit block).
    void join();

    int audioFilter() const { return audioFilter_; }
    bool useVocoder() const { return useVocoder_; }

    // The vocoder's stream over the received buffers (handler thread only).
    std::size_t readBuffer(void* destination, std::size_t length) override;
    std::size_t writeBuffer(const void* source, std::size_t length) override;

private:
    struct PendingBuffer;
    using PendingList = std::deque<std::shared_ptr<PendingBuffer>>;

    void main();
    void mainForPitchShift();
    void mainForVocoder();
    void mainForPassThrough();
    // Waits for each buffer in turn, runs `process` on its samples and submits it, until the input ends.
    void runBufferLoop(const std::function<void(std::vector<std::int16_t>&)>& process);
    std::shared_ptr<PendingBuffer> takeNextBuffer();
    // Finishing with nothing left to read, or cancelled: the filter's input has ended.
    bool inputEnded() const;
    void submit(const std::shared_ptr<PendingBuffer>& buffer);
    void threadEnded();
    static void callFinishBlock(const FinishBlock& block);

    const int audioFilter_;
    const bool useVocoder_;
    mutable std::mutex listMutex_; // guards both lists, finishing_, cancelled_, ended_ and the blocks
    PendingList readBufferList_;
    PendingList writeBufferList_;
    std::unique_ptr<platform::Semaphore> readBufferSema_;
    std::uint64_t bytesReadFromBuffer_ = 0;
    std::uint64_t bytesWrittenToBuffer_ = 0;
    bool finishing_ = false;
    bool cancelled_ = false;
    bool ended_ = false;
    SubmitBlock submitBlock_;
    FinishBlock finishBlock_;
    std::thread thread_;
};
