// The album's screens. Compare:
//   AlbumPageChangeAgainstFullDecode   a page change's main-thread work (one page dropped, one made
//                                      with its thumbnail, the full picture queued) against decoding
//                                      the full 1920 x 1080 picture at the page's size, in turn:
//                                      "ratio" should stay within 0.1, since the full picture is
//                                      decoded off the main thread
//   AlbumPlay720p30                    a three-second 720p movie played in real time on a 60 Hz
//                                      refresh, as the player shows it: "shown_share" (the frames
//                                      shown of all the frames) should be at least 0.95
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/support/BenchHome.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/writers/PhotoAlbum.h"
#include "library/album/AlbumViewController.h"
#include "platform/foundation/NumberedFiles.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/MoviePlayback.h"
#include "platform/media/av/VideoFramePool.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/runloop/Semaphore.h"
#include "platform/ui/MoviePlayerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"

namespace fs = std::filesystem;

namespace {

// The timed loop goes round these pages, so any number of passes can be run.
constexpr int kPages = 12;

// A picture with edges and gradients, so the decoder has real work.
platform::Image benchPicture(int width, int height, int phase) {
    platform::Image image = platform::Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            // Cells of 96 by 108 pixels, every third one a bar; each row of cells is shifted by
            // one against the row above, which gives diagonal steps. The phase moves the pattern
            // sideways.
            const bool bar = ((x + phase) / 96 + y / 108) % 3 == 0;
            p[0] = std::uint8_t(bar ? 230 : x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            // Outside the bars the exclusive or changes from pixel to pixel, so the picture does
            // not compress to almost nothing.
            p[2] = std::uint8_t(bar ? 40 : ((x + phase) ^ y) & 255);
            p[3] = 255;
        }
    return image;
}

void writeJpeg(const fs::path& file, const platform::Image& image) {
    const auto bytes = platform::ImageCodec::encodeJpeg(image, 0.9f);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
}

// The steady clock does not jump when the system time is set.
double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AlbumPageChangeAgainstFullDecode(benchmark::State& state) {
    BenchHome home("album-pages");
    const fs::path folder = PhotoAlbum::directory();
    const platform::Image picture = benchPicture(1920, 1080, 0), thumbnail = benchPicture(292, 164, 0);
    for (int i = 1; i <= kPages; ++i) {
        // Keeps the nine digits and drops the extension, so file 1 gives 000000001.jpg and
        // thumb000000001.jpg.
        const std::string base = platform::numberedFileName(i, "jpg").substr(0, 9);
        writeJpeg(folder / (base + ".jpg"), picture);
        writeJpeg(folder / ("thumb" + base + ".jpg"), thumbnail);
    }
    PhotoAlbum::resetForTesting();
    platform::Screen::main().setSize({1280, 800});
    auto window = std::make_shared<platform::UIWindow>(platform::Rect::make(0, 0, 1280, 800));
    auto pager = std::make_shared<AlbumViewController>();
    window->setRootViewController(platform::NavigationController::withRoot(pager));
    window->makeKeyAndVisible();
    // The page width is read right after this, and every offset below is a multiple of it, so the
    // layout must be settled first.
    window->layoutIfNeeded();
    const float pageWidth = pager->scrollView().bounds().width();
    const fs::path first = folder / "000000001.jpg";
    // The size is in pixels: 1280 points at a scale of 2 ask for 2560.
    const int fitSide = int(1280 * platform::Screen::main().scale());
    int page = 0;
    PassPairs pairs;
    const auto timeOnePair = [&] {
        // Moves on before the change, so each pass goes to another page than the last; after page
        // 11 it jumps back to 0.
        page = (page + 1) % kPages;
        // Only the call that moves the pager is timed, which is the work the main thread does at
        // once.
        const double change = secondsOf([&] { pager->scrollView().setContentOffset({page * pageWidth, 0}); });
        std::shared_ptr<platform::UIImage> full;
        // One file serves for every pass, since all pages hold the same full picture.
        const double decode = secondsOf([&] { full = platform::UIImage::imageImmediateLoadWithContentsOfFile(first, fitSide); });
        benchmark::DoNotOptimize(full);
        // The queued decode and its delivery, outside the clock.
        AlbumViewController::decodingQueue()->drain();
        // Runs after the drain, so that what the decode handed to the main thread is dealt with
        // here and not during the next timed change.
        platform::RunLoop::main().runOnce();
        pairs.add(change, decode);
        return change;
    };
    // The library chooses how many passes this loop makes. The loop after it tops the pairs up to
    // the minimum; those extra passes count for the ratio but not for the reported time.
    for (auto _ : state) state.SetIterationTime(timeOnePair());
    while (pairs.count() < PassPairs::minimumPairs) timeOnePair();
    reportPairs(state, pairs, 0.1);
    // Callbacks still waiting would otherwise run in whatever uses the main run loop next.
    platform::RunLoop::main().discardPending();
}
// Manual time reports the value given to SetIterationTime, which leaves the draining between
// passes out.
BENCHMARK(AlbumPageChangeAgainstFullDecode)->Unit(benchmark::kMillisecond)->UseManualTime();

// Writes a movie of moving bars at 30 frames a second and returns false as soon as a stage fails;
// 90 frames make three seconds.
bool writeMovie(const fs::path& file, int frames) {
    platform::AssetWriter writer(file, {1280, 720, 4e6, platform::VideoFrame::Format::BGRA, 30}, std::nullopt);
    if (!writer.startWriting()) return false;
    writer.startSession(0);
    for (int i = 0; i < frames; ++i) {
        // The bars move 8 pixels a frame and repeat every 288 pixels, so the motion comes round
        // after 36 frames.
        const platform::Image image = benchPicture(1280, 720, i * 8);
        auto frame = writer.pixelBufferPool().frame();
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                const std::uint8_t* in = image.pixel(x, y);
                // Each row's start is asked of the frame instead of being computed from the width.
                // Bytes 0 and 2 change places on the way, as the writer was opened for BGRA.
                std::uint8_t* out = frame->row(y) + 4 * x;
                out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
            }
        // Frames are made faster or slower than the writer takes them, so each append waits for
        // room first.
        if (!writer.waitUntilReadyForMoreVideoData()) return false;
        if (writer.appendPixelBuffer(*frame, i / 30.0) != platform::AssetWriter::AppendResult::Appended) return false;
    }
    // The completion runs on a queue of its own, because this thread blocks in wait and could not
    // run it. The semaphore may be captured by reference, as the function does not go on before
    // the signal.
    auto queue = std::make_shared<platform::SerialQueue>("bench.movie.finish");
    platform::Semaphore done(0);
    writer.finishWriting([&] { done.signal(); }, queue);
    done.wait();
    // The signal only says that finishing has ended; the status tells whether the file is
    // complete.
    return writer.status() == platform::AssetWriter::Status::Completed;
}

void AlbumPlay720p30(benchmark::State& state) {
    BenchHome home("album-play");
    const fs::path movie = PhotoAlbum::directory() / "000000001.mov";
    if (!writeMovie(movie, 90)) {
        state.SkipWithError("the movie could not be written");
        return;
    }
    int shown = 0, total = 0;
    for (auto _ : state) {
        std::string error;
        auto playback = platform::MoviePlayback::open(movie.string(), error, platform::AudioPlayer::Output::Silent);
        if (!playback) {
            state.SkipWithError(error.c_str());
            return;
        }
        using clock = std::chrono::steady_clock;
        auto next = clock::now();
        // Ends the loop if a three-second movie has not finished after ten.
        const auto limit = next + std::chrono::seconds(10);
        playback->play();
        while (!playback->hasFinished() && clock::now() < limit) {
            // The player's refresh: the frame due, turned into the picture the view shows.
            if (auto frame = playback->frameToShow()) benchmark::DoNotOptimize(platform::MoviePlayerController::imageFromFrame(*frame));
            // Counted from the previous deadline and not from now, so one slow frame does not push
            // back all later refreshes. At 60 refreshes a second each movie frame is due for about
            // two of them.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        playback->frameToShow();
        shown += playback->framesShown();
        total += playback->framesShown() + playback->framesDropped();
    }
    // Shown and dropped frames make up the total: 81 shown and 9 dropped give 0.9. With no frames
    // at all the share is 0 instead of a division by zero.
    state.counters["shown_share"] = total ? double(shown) / total : 0;
    state.counters["frames"] = total;
    state.counters["target"] = 0.95;
}
// One pass plays the whole movie, and real time is reported because the thread sleeps through much
// of it.
BENCHMARK(AlbumPlay720p30)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
