// Writes the robot voice's carrier: 512 samples of white noise, mono, 16-bit PCM at 44100 Hz in a
// RIFF/WAVE file. The noise comes from a fixed seed, so every build makes the same bytes.
//
//   gen-white512 <output.wav>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kSampleCount = 512;
constexpr std::uint32_t kSampleRate = 44100;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kSeed = 512;

// Shifting writes the low byte first whatever the host's byte order, as RIFF needs: 0x1234 becomes
// 34 12.
void putLE16(std::vector<unsigned char>& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void putLE32(std::vector<unsigned char>& out, std::uint32_t value) {
    putLE16(out, static_cast<std::uint16_t>(value));
    putLE16(out, static_cast<std::uint16_t>(value >> 16));
}

// The array reference admits only arrays of five chars, such as a four-letter literal; its closing
// zero is not written.
void putTag(std::vector<unsigned char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<std::int16_t> whiteNoise() {
    // mt19937's sequence is fixed by the C++ standard; distributions are not, so none is used.
    std::mt19937 generator(kSeed);
    std::vector<std::int16_t> samples(kSampleCount);
    // The top 16 bits of each 32-bit draw become one sample over the full signed range, so 0xFFFF
    // is -1.
    for (auto& sample : samples)
        sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(generator() >> 16));
    return samples;
}

std::vector<unsigned char> waveFile(const std::vector<std::int16_t>& samples) {
    const std::uint32_t bytesPerSample = kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out the tag and this field: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. With 512 samples of 2 bytes that is 1060, in a file of 1068 bytes.
    putLE32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLE32(out, 16);
    putLE16(out, 1); // PCM
    putLE16(out, kChannels);
    putLE32(out, kSampleRate);
    // Bytes per second, here 44100 * 1 * 2 = 88200; the next field is the size of one frame, 2
    // bytes.
    putLE32(out, kSampleRate * kChannels * bytesPerSample);
    putLE16(out, static_cast<std::uint16_t>(kChannels * bytesPerSample));
    putLE16(out, kBitsPerSample);
    putTag(out, "data");
    putLE32(out, dataBytes);
    for (std::int16_t sample : samples)
        putLE16(out, static_cast<std::uint16_t>(sample));
    return out;
}

bool writeAtomically(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path temporary = path;
    // The temporary file lies beside the target, so the rename stays within one folder and readers
    // of the target do not meet a half-written file.
    temporary += ".tmp";
    {
        // The block closes the stream before the rename below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.good())
            return false;
    }
    std::error_code error;
    // With an error code the rename reports failure through the result instead of throwing.
    std::filesystem::rename(temporary, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    // Status 2 means a wrong call, 1 a failed write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-white512 <output.wav>\n");
        return 2;
    }
    const std::filesystem::path output = argv[1];
    if (!writeAtomically(output, waveFile(whiteNoise()))) {
        std::fprintf(stderr, "gen-white512: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
