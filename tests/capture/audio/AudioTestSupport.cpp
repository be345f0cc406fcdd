/*
 * Helpers for the audio tests: they build sound files byte by byte, make sines and noise, measure
 * frequency and level, and collect reported messages. The `Bytes` methods return the object
 * itself, so a header reads as one chain. `writeWav16` sends its samples through `wavSamples16`,
 * `wavFile` and `writeFile`. The 16-bit sine and frequency helpers convert and leave the work to
 * the float ones.
 */
#include "AudioTestSupport.h"

#include "capture/audio/AudioMessages.h"
#include "capture/audio/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <random>

CapturedMessages::CapturedMessages() {
    // The output refers to this object, so the destructor has to replace it. It sets an empty one
    // and not the one before, so captures must not be nested. The lock lets messages arrive from
    // another thread while a test reads.
    set_message_output([this](std::string_view message) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(message);
    });
}

CapturedMessages::~CapturedMessages() {
    set_message_output({});
}

std::vector<std::string> CapturedMessages::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool CapturedMessages::contains(const std::string& text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The array of five is four characters and the closing zero, which is not written. A literal of
// another length doesn't compile.
Bytes& Bytes::tag(const char (&text)[5]) {
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<unsigned char>(text[i]));
    return *this;
}

// Keeps the low 16 bits: 0x1234 is stored as 34 12.
Bytes& Bytes::le16(std::uint32_t value) {
    data.push_back(static_cast<unsigned char>(value));
    data.push_back(static_cast<unsigned char>(value >> 8));
    return *this;
}

Bytes& Bytes::le32(std::uint32_t value) {
    le16(value & 0xffff);
    return le16(value >> 16);
}

Bytes& Bytes::be16(std::uint32_t value) {
    data.push_back(static_cast<unsigned char>(value >> 8));
    data.push_back(static_cast<unsigned char>(value));
    return *this;
}

// The high half goes first, so 0x11223344 is stored as 11 22 33 44, where `le32` gives 44 33 22
// 11.
Bytes& Bytes::be32(std::uint32_t value) {
    be16(value >> 16);
    return be16(value & 0xffff);
}

Bytes& Bytes::raw(std::initializer_list<unsigned char> bytes) {
    data.insert(data.end(), bytes);
    return *this;
}

Bytes& Bytes::zeros(std::size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
}

Bytes& Bytes::append(const Bytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
}

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes wavFile(int channels, int bits, std::uint32_t rate, const Bytes& sampleBytes) {
    // Rounds up to whole bytes, so 12 bits take 2.
    const auto bytesPerSample = std::uint32_t((bits + 7) / 8);
    const auto dataSize = std::uint32_t(sampleBytes.data.size());
    Bytes file;
    // The RIFF size leaves out its own 8 leading bytes, hence 36 of the 44 header bytes plus the
    // data.
    file.tag("RIFF").le32(36 + dataSize).tag("WAVE");
    file.tag("fmt ").le32(16).le16(1).le16(std::uint32_t(channels)).le32(rate);
    file.le32(rate * std::uint32_t(channels) * bytesPerSample).le16(bytesPerSample * std::uint32_t(channels));
    file.le16(std::uint32_t(bits));
    file.tag("data").le32(dataSize).append(sampleBytes);
    return file;
}

Bytes wavSamples16(const std::vector<std::int16_t>& samples) {
    Bytes bytes;
    for (std::int16_t sample : samples)
        bytes.le16(std::uint16_t(sample));
    return bytes;
}

void writeWav16(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels) {
    writeFile(path, wavFile(channels, 16, 44100, wavSamples16(samples)).data);
}

std::vector<float> sine(double frequency, double amplitude, std::size_t count, double rate) {
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return samples;
}

// An amplitude of 1 is full scale, and more would not fit 16 bits. At 0.5 the peak is 16383.5,
// rounded to 16384.
std::vector<std::int16_t> sine16(double frequency, double amplitude, std::size_t count, double rate) {
    std::vector<std::int16_t> samples(count);
    const std::vector<float> values = sine(frequency, amplitude, count, rate);
    std::transform(values.begin(), values.end(), samples.begin(),
                   [](float v) { return std::int16_t(std::lround(v * 32767.0)); });
    return samples;
}

std::vector<std::int16_t> noise16(std::size_t count, int amplitude, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::vector<std::int16_t> samples(count);
    // The standard fixes the numbers this generator yields for a seed, so the noise is the same on
    // every platform. With amplitude 20000 the remainder is 0 to 40000, shifted to -20000 to
    // 20000. The amplitude must not exceed 32767.
    for (auto& sample : samples)
        sample = std::int16_t(int(generator() % std::uint32_t(2 * amplitude + 1)) - amplitude);
    return samples;
}

double peakFrequency(const std::vector<float>& samples, double rate) {
    // Takes the largest power of two that fits and ignores the rest: of 20000 samples it uses
    // 16384. At least four samples are needed for the peak to have both neighbours.
    int n = 1;
    while (n * 2 <= int(samples.size()))
        n *= 2;
    std::vector<std::complex<double>> spectrum(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
        spectrum[std::size_t(i)] = {samples[std::size_t(i)] * window, 0};
    }
    fft_complex(spectrum.data(), n);
    // Leaving out bin 0 keeps a constant offset from winning and, with the upper limit, keeps both
    // neighbours in range.
    int peak = 1;
    for (int k = 1; k < n / 2; ++k)
        if (std::abs(spectrum[std::size_t(k)]) > std::abs(spectrum[std::size_t(peak)]))
            peak = k;
    // The small term keeps the logarithm finite for an empty bin.
    const double left = std::log(std::abs(spectrum[std::size_t(peak - 1)]) + 1e-12);
    const double centre = std::log(std::abs(spectrum[std::size_t(peak)]) + 1e-12);
    const double right = std::log(std::abs(spectrum[std::size_t(peak + 1)]) + 1e-12);
    // Equal neighbours give 0, and a stronger right one moves the peak up: logs of 1, 3 and 2 give
    // 0.5 * -1 / -3, about 0.17 of a bin.
    const double offset = 0.5 * (left - right) / (left - 2 * centre + right);
    return (peak + offset) * rate / n;
}

double peakFrequency16(const std::vector<std::int16_t>& samples, double rate) {
    std::vector<float> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(), [](std::int16_t s) { return s / 32768.0f; });
    return peakFrequency(values, rate);
}

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    // No samples count as level 0, which avoids dividing by zero.
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}
