#include "AudioTestSupport.h"

#include "capture/audio/AudioFilterHandler.h"
#include "platform/media/BundleResources.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Semaphore.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

using platform::SampleBuffer;
using BufferPtr = std::shared_ptr<SampleBuffer>;

constexpr int kBlock = 1024;

// Stands in for the video writer: keeps what the filter hands back, and can hold the filter thread
// inside its first hand-over until the test lets it go.
class FakeWriter {
public:
    explicit FakeWriter(bool holdFirst = false) : holdFirst_(holdFirst) {}

    // The block holds a bare pointer to this writer. A writer declared after its handler is
    // destroyed first, so the handler's thread must be joined before the scope ends.
    void attach(AudioFilterHandler& handler) {
        handler.setSubmitBlock([this](BufferPtr buffer) { append(std::move(buffer)); });
    }

    // Each wait uses up one arrival, so calls add up: waiting for 1 and then for 5 takes six
    // buffers. Asking for more than the filter will hand back blocks the test.
    void waitForBuffers(int count) {
        for (int i = 0; i < count; ++i)
            arrivals_.wait();
    }
    // The semaphore keeps the signal, so this also works if the filter thread has not reached the
    // gate yet. A writer made with `holdFirst` needs it before the handler is joined.
    void release() { gate_.signal(); }

    std::vector<BufferPtr> buffers() const {
        std::lock_guard lock(mutex_);
        return buffers_;
    }

    std::vector<std::int16_t> samples() const {
        std::vector<std::int16_t> all;
        for (const BufferPtr& b : buffers())
            all.insert(all.end(), b->samples().begin(), b->samples().end());
        return all;
    }

private:
    // Runs inside the handler's hand-over. The lock ends before the gate, or `buffers` would block
    // while the thread is held. The arrival is signalled before the gate too, so a test can wait
    // for the first buffer and know that the thread can't go on to the next.
    void append(BufferPtr buffer) {
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = buffers_.empty();
            buffers_.push_back(std::move(buffer));
        }
        arrivals_.signal();
        if (first && holdFirst_)
            gate_.wait();
    }

    bool holdFirst_;
    mutable std::mutex mutex_;
    std::vector<BufferPtr> buffers_;
    platform::Semaphore arrivals_{0};
    platform::Semaphore gate_{0};
};

// Block 3 of the usual length starts at 3072 / 44100 seconds.
platform::MediaTime timeOfBlock(int index, int length = kBlock) {
    return platform::MediaTime::make(std::int64_t(index) * length, 44100);
}

// The last block may be short: 2500 samples become blocks of 1024, 1024 and 452. No samples give
// no blocks.
std::vector<BufferPtr> blocks(const std::vector<std::int16_t>& samples, int length = kBlock) {
    std::vector<BufferPtr> result;
    for (std::size_t start = 0, index = 0; start < samples.size(); start += std::size_t(length), ++index) {
        const std::size_t end = std::min(samples.size(), start + std::size_t(length));
        result.push_back(SampleBuffer::audio({samples.begin() + long(start), samples.begin() + long(end)}, 1, 44100,
                                             timeOfBlock(int(index), length)));
    }
    return result;
}

class AudioFilterHandlerTest : public TempHomeTest {
protected:
    void TearDown() override {
        platform::BundleResources::setFolderForTesting({});
        // A finish block still waiting here may refer to locals of the test that has ended, so it
        // must not run during a later one.
        platform::RunLoop::main().discardPending();
    }

    // Finishes the handler, waits for its thread and runs the main thread's turn that the finish
    // block was handed to; answers how often it ran there.
    int finishAndJoin(AudioFilterHandler& handler) {
        // The finish block refers to these locals, so its turn on the main loop has to come before
        // the return. They are atomic because the check must also hold up if the block runs on
        // another thread.
        std::atomic<int> calls = 0;
        std::atomic<bool> onMain = false;
        handler.finish([&] {
            ++calls;
            onMain = platform::isMainThread();
        });
        handler.join();
        platform::RunLoop::main().runOnce();
        // A block that never ran passes here, so callers that care compare the returned count with
        // 1.
        EXPECT_TRUE(calls == 0 || onMain);
        return calls;
    }

    // Called before the handler is built, so the file is in place whenever the handler reads it.
    void useCarrier(const std::vector<std::int16_t>& samples, int channels = 1) {
        writeWav16(homePath() / "white512.wav", samples, channels);
        platform::BundleResources::setFolderForTesting(homePath());
    }
};

TEST_F(AudioFilterHandlerTest, PitchShiftHandsBuffersBackInArrivalOrder) {
    AudioFilterHandler handler(1);
    EXPECT_FALSE(handler.useVocoder());
    FakeWriter writer;
    writer.attach(handler);
    handler.start();
    const std::vector<BufferPtr> input = blocks(sine16(440, 0.5, 8 * kBlock));
    for (const BufferPtr& buffer : input)
        handler.processBuffer(buffer);
    writer.waitForBuffers(8);
    EXPECT_EQ(finishAndJoin(handler), 1);

    const std::vector<BufferPtr> output = writer.buffers();
    ASSERT_EQ(output.size(), 8u);
    for (std::size_t i = 0; i < output.size(); ++i) {
        EXPECT_EQ(output[i]->presentationTime(), input[i]->presentationTime()) << i;
        EXPECT_EQ(output[i]->frameCount(), kBlock);
        EXPECT_EQ(output[i]->channelCount(), 1);
        EXPECT_EQ(output[i]->sampleRate(), 44100);
    }
}

TEST_F(AudioFilterHandlerTest, EachPitchFilterReachesItsFrequency) {
    const struct {
        int filter;
        double frequency;
    } cases[] = {{1, 523.25}, {2, 369.99}, {3, 880}, {4, 311.13}, {5, 220}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        AudioFilterHandler handler(c.filter);
        FakeWriter writer;
        writer.attach(handler);
        handler.start();
        for (const BufferPtr& buffer : blocks(sine16(440, 0.5, 20 * kBlock)))
            handler.processBuffer(buffer);
        writer.waitForBuffers(20);
        finishAndJoin(handler);
        const std::vector<std::int16_t> all = writer.samples();
        // Skipping the first four blocks keeps the filter's start out of the measurement. It
        // leaves 16384 samples, a power of two, so `peakFrequency` uses them all. Its bins are
        // about 2.7 Hz wide, more than the 2.2 Hz allowed at 220 Hz, so the check relies on its
        // refinement between bins.
        EXPECT_NEAR(peakFrequency16({all.begin() + 4096, all.end()}), c.frequency, c.frequency * 0.01);
    }
}

TEST_F(AudioFilterHandlerTest, NextRecordingStartsWithoutTheLastOnesVoice) {
    {
        AudioFilterHandler loud(3);
        FakeWriter writer;
        writer.attach(loud);
        loud.start();
        for (const BufferPtr& buffer : blocks(sine16(440, 0.9, 6 * kBlock)))
            loud.processBuffer(buffer);
        writer.waitForBuffers(6);
        finishAndJoin(loud);
    }
    AudioFilterHandler quiet(3);
    FakeWriter writer;
    writer.attach(quiet);
    quiet.start();
    // Pure silence goes in, so a single nonzero sample coming out would be sound left over from
    // the loud handler.
    for (const BufferPtr& buffer : blocks(std::vector<std::int16_t>(3 * kBlock, 0)))
        quiet.processBuffer(buffer);
    writer.waitForBuffers(3);
    finishAndJoin(quiet);
    const std::vector<std::int16_t> all = writer.samples();
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](std::int16_t s) { return s == 0; }));
}

// The thread is held inside its first hand-over while the rest of the sound waits in the queue, as
// when a recording stops while the filter is behind: finishing still filters and hands back every
// buffer (the movie keeps its tail), cancelling lets the waiting ones go.
TEST_F(AudioFilterHandlerTest, FinishHandsBackWhatIsStillQueuedAndCancelDropsIt) {
    useCarrier(noise16(512, 20000, 5));
    const struct {
        const char* name;
        int filter;
        bool cancel;
        // Finishing gives the held buffer plus the five behind it. Cancelling leaves just the one
        // already handed over.
        std::size_t expectedBuffers;
    } cases[] = {{"pitch, finished", 2, false, 6},
                 {"robot, finished", 6, false, 6},
                 {"pitch, cancelled", 2, true, 1},
                 {"robot, cancelled", 6, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioFilterHandler handler(c.filter);
        FakeWriter writer(/*holdFirst=*/true);
        writer.attach(handler);
        handler.start();
        const std::vector<BufferPtr> input = blocks(sine16(440, 0.5, 6 * kBlock));
        for (const BufferPtr& buffer : input)
            handler.processBuffer(buffer);
        // From here on the filter thread sits at the writer's gate, so the calls below reach the
        // handler while buffers are still waiting.
        writer.waitForBuffers(1);

        std::atomic<int> calls = 0;
        std::atomic<std::size_t> handedBackBeforeTheBlock = 0;
        if (c.cancel)
            handler.cancel();
        handler.finish([&] {
            ++calls;
            // Counts the buffers at the moment the block runs, which shows whether it came after
            // the last hand-over.
            handedBackBeforeTheBlock = writer.buffers().size();
        });
        const BufferPtr late = SampleBuffer::audio(std::vector<std::int16_t>(kBlock, 1), 1, 44100, timeOfBlock(9));
        handler.processBuffer(late); // too late: let go at once
        // Must come before `join`, which would otherwise wait for a thread that is itself waiting
        // at the gate.
        writer.release();
        handler.join();
        platform::RunLoop::main().runOnce();

        EXPECT_EQ(calls, 1);
        const std::vector<BufferPtr> output = writer.buffers();
        ASSERT_EQ(output.size(), c.expectedBuffers);
        EXPECT_EQ(handedBackBeforeTheBlock, c.expectedBuffers) << "the block runs after the last hand-over";
        for (std::size_t i = 0; i < output.size(); ++i) {
            EXPECT_EQ(output[i]->presentationTime(), input[i]->presentationTime()) << i;
            EXPECT_EQ(output[i]->frameCount(), kBlock) << i;
        }
        // One reference, the test's own, means that neither the queue nor the writer kept the late
        // buffer.
        EXPECT_EQ(late.use_count(), 1);
        if (c.cancel) {
            // The fourth buffer is checked because the vocoder trails by one, so it has taken the
            // second before it hands back the first.
            EXPECT_EQ(input[3].use_count(), 1); // the handler let the dropped buffers go
        }
    }
}

// No submit block is set here, and the finish block must still run once for both kinds of filter.
TEST_F(AudioFilterHandlerTest, FinishWithNothingQueuedEndsAtOnce) {
    for (int filter : {1, 6}) {
        SCOPED_TRACE(filter);
        useCarrier(noise16(512, 20000, 5));
        AudioFilterHandler handler(filter);
        handler.start();
        EXPECT_EQ(finishAndJoin(handler), 1);
    }
}

TEST_F(AudioFilterHandlerTest, RunningHandlerIsStoppedWhenLetGo) {
    // Declared outside the inner scope so that it outlives the handler, which is destroyed there
    // without `finish` or `cancel`.
    FakeWriter writer;
    {
        AudioFilterHandler handler(4);
        writer.attach(handler);
        handler.start();
        for (const BufferPtr& buffer : blocks(sine16(440, 0.5, 2 * kBlock)))
            handler.processBuffer(buffer);
        writer.waitForBuffers(2);
    }
    EXPECT_EQ(writer.buffers().size(), 2u);
}

TEST_F(AudioFilterHandlerTest, VocoderOverwritesEveryBufferInOrderWithItsTiming) {
    useCarrier(noise16(512, 20000, 5));
    AudioFilterHandler handler(6);
    EXPECT_TRUE(handler.useVocoder());
    FakeWriter writer;
    writer.attach(handler);
    handler.start();
    const std::vector<std::int16_t> voice = sine16(300, 0.7, 6 * kBlock);
    const std::vector<BufferPtr> input = blocks(voice);
    for (const BufferPtr& buffer : input)
        handler.processBuffer(buffer);
    writer.waitForBuffers(5); // the output trails the voice by one buffer until the end
    // The sixth buffer comes out only through finishing, so waiting for six above would not end.
    EXPECT_EQ(finishAndJoin(handler), 1);

    const std::vector<BufferPtr> output = writer.buffers();
    ASSERT_EQ(output.size(), 6u);
    for (std::size_t i = 0; i < output.size(); ++i) {
        EXPECT_EQ(output[i]->presentationTime(), input[i]->presentationTime()) << i;
        EXPECT_EQ(output[i]->frameCount(), kBlock);
    }
    const std::vector<std::int16_t> robot = writer.samples();
    EXPECT_NE(robot, voice);
    // Silence would also differ from the voice, so this asks for audible output as well.
    EXPECT_TRUE(std::any_of(robot.begin(), robot.end(), [](std::int16_t s) { return std::abs(s) > 1000; }));
}

TEST_F(AudioFilterHandlerTest, WithoutAUsableCarrierTheVoiceStaysUnfiltered) {
    const struct {
        const char* name;
        std::vector<std::int16_t> samples;
        int channels;
    } carriers[] = {{"missing", {}, 0}, {"empty", {}, 1}, {"stereo", noise16(1024, 20000, 5), 2}};
    for (const auto& carrier : carriers) {
        SCOPED_TRACE(carrier.name);
        // Removes the file of the round before, so the missing case really has none.
        std::filesystem::remove(homePath() / "white512.wav");
        if (carrier.channels > 0)
            useCarrier(carrier.samples, carrier.channels);
        else
            platform::BundleResources::setFolderForTesting(homePath());
        AudioFilterHandler handler(6);
        FakeWriter writer;
        writer.attach(handler);
        handler.start();
        const std::vector<std::int16_t> voice = sine16(300, 0.7, 5 * kBlock);
        for (const BufferPtr& buffer : blocks(voice))
            handler.processBuffer(buffer);
        // Unfiltered buffers don't trail, so all five arrive before finishing, unlike with a
        // working vocoder.
        writer.waitForBuffers(5);
        EXPECT_EQ(finishAndJoin(handler), 1);
        EXPECT_EQ(writer.samples(), voice);
    }
}

TEST_F(AudioFilterHandlerTest, SeveralChannelsAreMixedDownToOne) {
    platform::BundleResources::setFolderForTesting(homePath()); // no carrier: the samples pass unchanged
    AudioFilterHandler handler(6);
    FakeWriter writer;
    writer.attach(handler);
    handler.start();
    // Each frame becomes the mean of its two samples: 1000 and 3000 give 2000, -20 and -40 give
    // -30, and 7 and 8 give 7, as the half is dropped.
    handler.processBuffer(SampleBuffer::audio({1000, 3000, -20, -40, 7, 8}, 2, 48000, timeOfBlock(3)));
    handler.processBuffer(SampleBuffer::audio({}, 1, 44100, timeOfBlock(4))); // no sound: ignored
    handler.processBuffer(SampleBuffer::audio({5, 6}, 1, 44100, timeOfBlock(5)));
    writer.waitForBuffers(2);
    finishAndJoin(handler);
    const std::vector<BufferPtr> output = writer.buffers();
    ASSERT_EQ(output.size(), 2u);
    EXPECT_EQ(output[0]->samples(), (std::vector<std::int16_t>{2000, -30, 7}));
    EXPECT_EQ(output[0]->channelCount(), 1);
    EXPECT_EQ(output[0]->sampleRate(), 48000);
    EXPECT_EQ(output[0]->presentationTime(), timeOfBlock(3));
    EXPECT_EQ(output[1]->samples(), (std::vector<std::int16_t>{5, 6}));
}

} // namespace
