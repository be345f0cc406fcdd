#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

// Collects what the sound routines report for as long as it lives.
class CapturedMessages {
public:
    CapturedMessages();
    ~CapturedMessages();
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Little- and big-endian byte builders for hand-made sound files.
struct Bytes {
    std::vector<unsigned char> data;

    Bytes& tag(const char (&text)[5]);
    Bytes& le16(std::uint32_t value);
    Bytes& le32(std::uint32_t value);
    Bytes& be16(std::uint32_t value);
    Bytes& be32(std::uint32_t value);
    Bytes& raw(std::initializer_list<unsigned char> bytes);
    Bytes& zeros(std::size_t count);
    Bytes& append(const Bytes& other);
};

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// A canonical 44-byte-header PCM WAV file.
Bytes wavFile(int channels, int bits, std::uint32_t rate, const Bytes& sampleBytes);
Bytes wavSamples16(const std::vector<std::int16_t>& samples);
// A mono 16-bit 44100 Hz WAV file of these samples at `path`.
void writeWav16(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels = 1);

std::vector<float> sine(double frequency, double amplitude, std::size_t count, double rate = 44100);
std::vector<std::int16_t> sine16(double frequency, double amplitude, std::size_t count, double rate = 44100);
// Deterministic noise in [-amplitude, amplitude].
std::vector<std::int16_t> noise16(std::size_t count, int amplitude, std::uint32_t seed);

// The strongest frequency of the samples (Hann window, peak bin refined by parabolic interpolation).
double peakFrequency(const std::vector<float>& samples, double rate = 44100);
double peakFrequency16(const std::vector<std::int16_t>& samples, double rate = 44100);

double rms(const std::vector<float>& samples);
