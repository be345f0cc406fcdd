// `album list` and `album play`: the album under VANTOR_HOME as the album screens see it.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "AlbumRoutes.h"
#include "Commands.h"
#include "capture/writers/PhotoAlbum.h"
#include "platform/media/av/MoviePlayback.h"

namespace {

// The player's screen refreshes this often; a frame that waits longer than its turn is dropped.
constexpr double refreshInterval = 1.0 / 60;
// A movie whose clock stops short of its end must not keep the tool for ever.
constexpr double spareSeconds = 5;

} // namespace

std::optional<std::filesystem::path> albumFile(const std::string& name, std::string& problem) {
    auto album = PhotoAlbum::thePhotoAlbum();
    const auto files = album->files();
    if (std::find(files.begin(), files.end(), name) == files.end()) {
        problem = "the album has no item " + name + " (vantor-render album list names them)";
        return std::nullopt;
    }
    return PhotoAlbum::directory() / name;
}

int albumListCommand() {
    for (const std::string& name : PhotoAlbum::thePhotoAlbum()->files())
        std::cout << name << "\t" << (PhotoAlbum::isMovieForFile(name) ? "movie" : "picture") << "\t"
                  << (PhotoAlbum::directory() / name).string() << "\n";
    return exitOk;
}

int albumPlayCommand(const std::string& name) {
    std::string problem;
    const auto file = albumFile(name, problem);
    if (!file) return fail(problem);
    if (!PhotoAlbum::isMovieForFile(name)) return fail(name + " is a picture, not a movie");
    auto playback = platform::MoviePlayback::open(file->string(), problem, platform::AudioPlayer::Output::Silent);
    if (!playback) return fail(problem);
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto limit = start + std::chrono::duration<double>(playback->duration() + spareSeconds);
    auto next = start;
    playback->play();
    while (!playback->hasFinished() && clock::now() < limit) {
        playback->frameToShow();
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(refreshInterval));
        std::this_thread::sleep_until(next);
    }
    playback->frameToShow();
    const int shown = playback->framesShown(), dropped = playback->framesDropped();
    std::cout << name << ": " << playback->width() << "x" << playback->height() << ", " << playback->duration()
              << " s: " << shown << " frames shown, " << dropped << " dropped, of " << shown + dropped << "\n";
    if (!playback->hasFinished()) return fail(name + ": the movie stopped before its end");
    return exitOk;
}
