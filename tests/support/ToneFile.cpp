/*
 * Builds a whole WAV file in memory and writes it in one go. Each chunk's size precedes its data,
 * so the inner parts are assembled first and wrapped afterwards.
 */
#include "tests/support/ToneFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Low byte first, as RIFF wants: 8000 (0x1f40) becomes 40 1f 00 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

} // namespace

void writeToneFile(const fs::path& path, double seconds, const std::string& title, const std::string& artist) {
    const int rate = 8000, frames = int(seconds * rate);
    std::string info;
    auto infoText = [&](const char* id, const std::string& text) {
        if (text.empty()) return;
        std::string value = text + '\0';
        // Keeps the next entry on an even offset: "ab" with its NUL is 3 bytes and gets a fourth.
        if (value.size() % 2) value.push_back('\0');
        info += id;
        put32(info, std::uint32_t(value.size()));
        info += value;
    };
    infoText("INAM", title);
    infoText("IART", artist);
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, 16);
    // Format 1 is plain PCM, and the next 1 is the channel count.
    put16(body, 1);
    put16(body, 1);
    put32(body, rate);
    put32(body, rate * 2);
    put16(body, 2);
    put16(body, 16);
    if (!info.empty()) {
        body += "LIST";
        // The 4 counts the word INFO, which belongs to the chunk's data.
        put32(body, std::uint32_t(4 + info.size()));
        body += "INFO" + info;
    }
    body += "data";
    put32(body, frames * 2);
    // A step of 0.3 radians at 8000 frames a second gives about 382 Hz.
    for (int i = 0; i < frames; ++i) put16(body, std::uint16_t(std::int16_t(8000 * std::sin(i * 0.3))));
    std::string file = "RIFF";
    put32(file, std::uint32_t(body.size()));
    file += body;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file;
}

