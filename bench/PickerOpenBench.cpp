// The main thread's share of opening the library picker over 20 000 pictures in 100 folders: the
// picker presented (it asks for the albums), the albums' answer made into rows and the rows'
// thumbnails put in place. Reading the folders and making the thumbnails run on the library's
// queue, and the frames' drawing on display refreshes, are left out. "main_ms" is the median; "frame_ratio" is it over a 60 Hz frame (target:
// at most 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/support/BenchHome.h"
#include "platform/foundation/Directories.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"

namespace {

constexpr int folders = 100, perFolder = 200;
constexpr double frameSeconds = 1.0 / 60;

void writePictures(const std::filesystem::path& root) {
    platform::Image picture = platform::Image::blank(4, 4);
    std::fill(picture.pixels.begin(), picture.pixels.end(), std::uint8_t(200));
    const auto png = *platform::ImageCodec::encodePng(picture);
    for (int f = 0; f < folders; ++f) {
        const auto folder = root / ("Folder " + std::to_string(f));
        std::filesystem::create_directories(folder);
        for (int i = 0; i < perFolder; ++i)
            std::ofstream(folder / ("p" + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PickerOpenMainThread_20000Files(benchmark::State& state) {
    BenchHome home("picker-open");
    writePictures(platform::Directories::userPictures());
    platform::Screen::main().setSize({1280, 720});
    platform::ViewAnimator::InstantScope instant;
    // Time stands still, so that no display refresh (a frame's own drawing) falls into a turn.
    const auto systemClock = platform::Clock::currentShared();
    platform::Clock::setCurrent(std::make_shared<platform::ManualClock>());
    auto library = platform::PhotoLibrary::shared();
    auto root = std::make_shared<platform::ViewController>();
    auto window = std::make_shared<platform::UIWindow>(platform::Screen::main().bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    std::vector<double> times;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto picker = std::make_shared<platform::ImagePickerController>(library);
        // Each open reads the folders afresh, as the pickers' owners ask.
        library->reload();
        double seconds = secondsOf([&] { root->presentViewController(picker, false); });
        for (int answers = 0; answers < 2; ++answers) {
            library->waitForRequests();
            seconds += secondsOf([] { platform::RunLoop::main().runOnce(); });
        }
        auto albums = std::dynamic_pointer_cast<platform::ImagePickerAlbumsViewController>(
            picker->albumsNavigationController()->viewControllers().front());
        rows = albums ? albums->rows().size() : 0;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        root->dismissViewController(false);
    }
    if (rows != std::size_t(folders) + 1) state.SkipWithError("the picker did not list every folder");
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    state.counters["main_ms"] = median * 1000;
    state.counters["frame_ratio"] = median / frameSeconds;
    state.counters["target"] = 1;
    window.reset();
    platform::RunLoop::main().discardPending();
    platform::Clock::setCurrent(systemClock);
}

} // namespace

BENCHMARK(BM_PickerOpenMainThread_20000Files)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
