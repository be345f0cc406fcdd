// Encode throughput of the movie writer at 1280 x 720 against FFmpeg's own libx264 loop with the same
// settings on the same frames. Compare AssetWriterEncode720p with RawLibavcodecEncode720p (frames per
// second, the "fps" counter); the writer should reach at least 0.9 of the raw loop.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/H264Encoder.h"
#include "platform/media/av/VideoFrame.h"
#include "platform/media/av/VideoFramePool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

// Two benchmarks draw the same eight pictures before timing starts, then encode sixty frames per
// iteration by cycling through them. One hands them to a writer that produces a movie file, and
// the other converts and encodes them by direct library calls. Each iteration opens and closes its
// own encoder or writer, so setup and final flushing count in the measured time.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 60;
constexpr double kBitRate = kWidth * 11.4 * kHeight;

// A moving gradient with a sliding bar, so every frame differs and the encoder has real work.
void drawFrame(platform::VideoFrame& frame, int index) {
    for (int y = 0; y < frame.height(); ++y) {
        std::uint8_t* row = frame.row(y);
        for (int x = 0; x < frame.width(); ++x) {
            // Bars are 64 pixels wide, repeat every 320 and move 8 pixels left per index: at index
            // 1 one covers x = 312 to 375, since (312 + 8) / 64 = 5.
            bool bar = ((x + index * 8) / 64) % 5 == 0;
            row[x * 4 + 0] = std::uint8_t(bar ? 250 : (x + index) & 255);
            row[x * 4 + 1] = std::uint8_t((y * 2 + index) & 255);
            row[x * 4 + 2] = std::uint8_t(bar ? 20 : (x + y) & 255);
            row[x * 4 + 3] = 255;
        }
    }
}

std::vector<platform::VideoFrame> makeFrames() {
    std::vector<platform::VideoFrame> frames;
    frames.reserve(8);
    for (int i = 0; i < 8; ++i) {
        frames.emplace_back(kWidth, kHeight, platform::VideoFrame::Format::BGRA);
        drawFrame(frames.back(), i);
    }
    return frames;
}

// The process id keeps simultaneous runs from writing to the same file.
std::filesystem::path benchMoviePath() {
    return std::filesystem::temp_directory_path() / ("vantor-bench-writer-" + std::to_string(::getpid()) + ".mov");
}

void AssetWriterEncode720p(benchmark::State& state) {
    const auto frames = makeFrames();
    const auto path = benchMoviePath();
    std::int64_t encoded = 0;
    for (auto _ : state) {
        platform::AssetWriter writer(path, {kWidth, kHeight, kBitRate, platform::VideoFrame::Format::BGRA, 30},
                                     std::nullopt);
        if (!writer.startWriting()) {
            state.SkipWithError(writer.error().c_str());
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        for (int i = 0; i < kFrames; ++i) {
            writer.waitUntilReadyForMoreVideoData();
            writer.appendPixelBuffer(frames[std::size_t(i) % frames.size()], i / 30.0);
        }
        bool done = false;
        std::mutex mutex;
        std::condition_variable finished;
        // The callback uses locals by reference, so this iteration must not end before it has run.
        // The mutex is taken below only after this call, so a callback run at once on this thread
        // would not deadlock.
        writer.finishWriting([&] {
            std::lock_guard lock(mutex);
            done = true;
            finished.notify_all();
        });
        std::unique_lock lock(mutex);
        // The predicate covers a callback that finished before the wait began, as well as spurious
        // wakeups.
        finished.wait(lock, [&] { return done; });
        encoded += kFrames;
    }
    std::filesystem::remove(path);
    state.counters["fps"] = benchmark::Counter(double(encoded), benchmark::Counter::kIsRate);
}
// Real time makes the fps rate a wall-clock one; the benchmark thread's CPU time would miss work
// done on other threads.
BENCHMARK(AssetWriterEncode720p)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same conversion and encoder, called directly, packets thrown away.
void RawLibavcodecEncode720p(benchmark::State& state) {
    const auto frames = makeFrames();
    std::int64_t encoded = 0;
    for (auto _ : state) {
        std::string error;
        platform::H264EncoderSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.averageBitRate = kBitRate;
        AVCodecContext* codec = platform::openH264Encoder(settings, error);
        if (!codec) {
            state.SkipWithError(error.c_str());
            break;
        }
        SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_BGRA, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
        const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
        // Full-range input becomes limited-range output, with brightness 0 and contrast and
        // saturation at 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(sws, bt601, 1, bt601, 0, 0, 1 << 16, 1 << 16);
        AVPacket* packet = av_packet_alloc();
        // Receiving stops at a negative result, which means either that more input is needed or
        // that the stream has ended.
        auto drain = [&] {
            while (avcodec_receive_packet(codec, packet) >= 0) av_packet_unref(packet);
        };
        for (int i = 0; i < kFrames; ++i) {
            // The encoder may keep a reference to a sent frame, so each picture gets a new buffer;
            // freeing it below drops only this reference.
            AVFrame* yuv = av_frame_alloc();
            yuv->format = AV_PIX_FMT_YUV420P;
            yuv->width = kWidth;
            yuv->height = kHeight;
            av_frame_get_buffer(yuv, 0);
            const auto& frame = frames[std::size_t(i) % frames.size()];
            const std::uint8_t* source[1] = {frame.data()};
            const int stride[1] = {frame.bytesPerRow()};
            sws_scale(sws, source, stride, 0, kHeight, yuv->data, yuv->linesize);
            // Timestamps count time-base ticks: a denominator of 600 would give 20 per frame.
            yuv->pts = std::int64_t(i) * (settings.timeBaseDenominator / 30);
            avcodec_send_frame(codec, yuv);
            av_frame_free(&yuv);
            drain();
        }
        // A null frame starts the flush, so the last drain also collects delayed packets.
        avcodec_send_frame(codec, nullptr);
        drain();
        av_packet_free(&packet);
        sws_freeContext(sws);
        avcodec_free_context(&codec);
        encoded += kFrames;
    }
    state.counters["fps"] = benchmark::Counter(double(encoded), benchmark::Counter::kIsRate);
}
BENCHMARK(RawLibavcodecEncode720p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
