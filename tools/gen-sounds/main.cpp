// Writes the short interface sounds as 16-bit mono AIFF files:
//   shutter.aif  a camera click: two bursts of filtered noise, the shutter opening and closing
//   beep-8.aif   the self-timer's short beep
// Usage: gen-sounds OUTPUT_FOLDER. Deterministic: the same bytes on every run.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

void put16(std::string& out, unsigned value) {
    out += char((value >> 8) & 0xff);
    out += char(value & 0xff);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

// The sample rate as an 80-bit IEEE extended number, as the common chunk wants it.
void putExtended(std::string& out, unsigned rate) {
    int exponent = 16383 + 63;
    std::uint64_t mantissa = rate;
    while (!(mantissa & 0x8000000000000000ull)) {
        mantissa <<= 1;
        --exponent;
    }
    put16(out, unsigned(exponent));
    put32(out, std::uint32_t(mantissa >> 32));
    put32(out, std::uint32_t(mantissa));
}

bool writeAiff(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::string common;
    put16(common, 1);  // channels
    put32(common, std::uint32_t(samples.size()));
    put16(common, 16);
    putExtended(common, kRate);

    std::string sound;
    put32(sound, 0);  // offset
    put32(sound, 0);  // block size
    for (std::int16_t s : samples) put16(sound, std::uint16_t(s));

    std::string file = "FORM";
    put32(file, std::uint32_t(4 + 8 + common.size() + 8 + sound.size()));
    file += "AIFF";
    file += "COMM";
    put32(file, std::uint32_t(common.size()));
    file += common;
    file += "SSND";
    put32(file, std::uint32_t(sound.size()));
    file += sound;

    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), std::streamsize(file.size()));
    return bool(out);
}

std::int16_t toSample(double value) {
    value = std::fmax(-1.0, std::fmin(1.0, value));
    return std::int16_t(std::lround(value * 32767.0));
}

// A small linear congruential generator: the same noise everywhere.
struct Noise {
    std::uint32_t state = 0x2545f491u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
};

std::vector<std::int16_t> shutter() {
    const int length = int(0.28 * kRate);
    std::vector<std::int16_t> out(length);
    Noise noise;
    double low = 0, band = 0;
    for (int i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        // The opening click at 0 and the closing one 90 ms later, each dying away quickly.
        double envelope = std::exp(-t / 0.012) + 0.8 * (t >= 0.09 ? std::exp(-(t - 0.09) / 0.02) : 0.0);
        // A state-variable filter gives the noise a mechanical, mid-range colour.
        double input = noise.next();
        low += 0.35 * band;
        double high = input - low - 0.6 * band;
        band += 0.35 * high;
        double thump = std::sin(2 * kPi * 180 * t) * std::exp(-t / 0.03);
        out[i] = toSample(0.7 * envelope * band + 0.25 * thump);
    }
    return out;
}

std::vector<std::int16_t> beep() {
    const int length = int(0.15 * kRate);
    const int fade = int(0.005 * kRate);
    std::vector<std::int16_t> out(length);
    for (int i = 0; i < length; ++i) {
        double t = double(i) / kRate;
        double edge = std::fmin(1.0, std::fmin(double(i) / fade, double(length - 1 - i) / fade));
        out[i] = toSample(0.5 * edge * std::sin(2 * kPi * 1760 * t));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-sounds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!writeAiff(folder + "/shutter.aif", shutter()) || !writeAiff(folder + "/beep-8.aif", beep())) {
        std::fprintf(stderr, "gen-sounds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
