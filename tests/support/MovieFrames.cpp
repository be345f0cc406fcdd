/*
 * Decodes a movie frame by frame and copies each frame into an RGBA image of its own, until the
 * limit is reached or the reader gives no more.
 */
#include "tests/support/MovieFrames.h"

#include <algorithm>
#include <cstring>

#include "platform/media/av/AssetReader.h"
#include "platform/media/av/VideoFrame.h"

namespace {

platform::Image rgbaOf(const platform::VideoFrame& frame) {
    platform::Image image = platform::Image::blank(frame.width(), frame.height());
    const bool bgra = frame.format() == platform::VideoFrame::Format::BGRA;
    for (int y = 0; y < frame.height(); ++y) {
        // Asked for row by row, so padding between the frame's rows does not matter.
        const std::uint8_t* in = frame.row(y);
        for (int x = 0; x < frame.width(); ++x, in += 4) {
            std::uint8_t* out = image.pixel(x, y);
            // BGRA has red and blue exchanged; another format is copied as it is, four bytes to a
            // pixel.
            out[0] = bgra ? in[2] : in[0];
            out[1] = in[1];
            out[2] = bgra ? in[0] : in[2];
            out[3] = in[3];
        }
    }
    return image;
}

} // namespace

std::vector<platform::Image> readMovieFrames(const std::filesystem::path& movie, int limit, std::string& error) {
    std::vector<platform::Image> frames;
    auto reader = platform::AssetReader::open(movie.string(), error);
    if (!reader) return frames;
    if (!reader->addVideoOutput() || !reader->startReading()) {
        error = reader->error();
        return frames;
    }
    while (int(frames.size()) < limit)
        if (auto frame = reader->copyNextVideoFrame()) frames.push_back(rgbaOf(*frame));
        else break;
    // An error counts only when nothing was decoded: frames read before a failure are returned
    // without its message.
    if (frames.empty()) error = reader->error().empty() ? "no pictures in " + movie.string() : reader->error();
    return frames;
}
