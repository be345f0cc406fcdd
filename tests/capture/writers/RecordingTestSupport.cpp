/*
 * Lets recording tests wait for work on other threads and gives them synthetic sine sound, as
 * files or as sample buffers. The WAV and AIFF writers share one sample function, so equal
 * arguments give equal samples and the files differ only in container and byte order. A file that
 * cannot be opened is not reported to the caller.
 */
#include "tests/capture/writers/RecordingTestSupport.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>

#include "capture/audio/ByteOrder.h"
#include "capture/audio/WaveFile.h"
#include "capture/sources/SourceHandler.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace recordingtest {

bool runUntil(const std::function<bool()>& done) {
    // Encoding and muxing happen on the writer's own thread, which no test can drive; the steady
    // clock only bounds the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // `done` is asked before anything is turned, so a condition that already holds returns true at
    // once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::RunLoop::main().runOnce();
        SourceHandler::theHandler()->startStopQueue().drain();
        std::this_thread::yield();
    }
    return true;
}

namespace {

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {char(value & 0xff), char(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t value) {
    put16(out, std::uint16_t(value & 0xffff));
    put16(out, std::uint16_t(value >> 16));
}

// The peak of 12000 stays well below the 16-bit limit of 32767, so the sine is not clipped.
std::int16_t sineSample(double frequency, std::uint32_t index, int rate) {
    return std::int16_t(std::lround(12000 * std::sin(2 * std::numbers::pi * frequency * index / rate)));
}

} // namespace

void writeSineAiff(const std::filesystem::path& path, double seconds, int rate, int channels, double frequency) {
    const auto frames = std::uint32_t(std::lround(seconds * rate));
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (!file) return;
    constexpr int kAiff = 0; // wave_formats tries AIFF first
    const WaveFormatDescription description{rate, 16, channels, 0, kAiff};
    WaveFilePtr wave = wave_formats[kAiff].writeHeader(file, description);
    // Without a wave nothing else owns the file, so it is closed here; once there is one, closing
    // belongs to it.
    if (!wave) {
        std::fclose(file);
        return;
    }
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) write_be16(file, std::uint16_t(sineSample(frequency, i, rate)));
    // This counts samples over all channels: one second of stereo at 44100 Hz gives 88200. It must
    // be set before finish(), which receives the wave.
    wave->frames = std::uint64_t(frames) * std::uint64_t(channels);
    wave_formats[kAiff].finish(*wave); // the file closes with `wave`
}

void writeSineWav(const std::filesystem::path& path, double seconds, int rate, int channels, double frequency) {
    const auto frames = std::uint32_t(std::lround(seconds * rate));
    const std::uint32_t dataBytes = frames * std::uint32_t(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, std::uint16_t(channels));
    put32(out, std::uint32_t(rate));
    put32(out, std::uint32_t(rate * channels * 2));
    put16(out, std::uint16_t(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::int16_t sample = sineSample(frequency, i, rate);
        for (int c = 0; c < channels; ++c) put16(out, std::uint16_t(sample));
    }
}

std::shared_ptr<platform::SampleBuffer> microphoneBlock(std::int64_t firstSample, int frames, double startSeconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] =
            std::int16_t(std::lround(9000 * std::sin(2 * std::numbers::pi * 440.0 * double(firstSample + i) / 44100)));
    // `firstSample` moves both the time stamp and the sine's phase, so consecutive blocks join
    // without a jump. With `startSeconds` 2 and `firstSample` 44100 the block starts at 3 s.
    const auto start = std::llround(startSeconds * 44100) + firstSample;
    return platform::SampleBuffer::audio(std::move(samples), 1, 44100, platform::MediaTime::make(start, 44100));
}

} // namespace recordingtest
