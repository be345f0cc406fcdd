// The library picker's grid of 40 items at 1280 x 720: its tiles laid out again and the view tree's
// snapshot drawn, against the plain textured-quad pass of the same size. Target: at most 0.5.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/BenchHome.h"
#include "bench/support/EffectBench.h"
#include "bench/support/GLBench.h"
#include "platform/foundation/Directories.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UISnapshot.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"

#include <fstream>

namespace {

constexpr int width = 1280, height = 720, items = 40;
constexpr double budget = 0.5;

// Writes p0.png to p39.png, each opaque and 320 x 240, into the folder, which is created if it
// does not exist.
void writePictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < items; ++i) {
        platform::Image picture = platform::Image::blank(320, 240);
        for (std::size_t p = 0; p < picture.pixels.size(); p += 4) {
            // At most 39 * 6 = 234, so the value fits a byte and every picture gets its own red.
            picture.pixels[p] = std::uint8_t(i * 6);
            // p counts bytes, four to a pixel, so green rises by one every 256 pixels. The last
            // pixel has p = 307196, which gives 299 and wraps to 43.
            picture.pixels[p + 1] = std::uint8_t(p / 1024);
            picture.pixels[p + 2] = 180;
            picture.pixels[p + 3] = 255;
        }
        const auto png = platform::ImageCodec::encodePng(picture);
        // The stream is a temporary, closed at the end of this statement, so each file is complete
        // before the next begins.
        std::ofstream(folder / ("p" + std::to_string(i) + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
}

void BM_PickerGrid40Tiles_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(width, height);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    BenchHome home("picker-grid");
    // All the pictures are on disk before the library is asked for its albums further down.
    writePictures(platform::Directories::userPictures());
    platform::Screen::main().setSize({float(width), float(height)});
    platform::ViewAnimator::InstantScope instant;
    auto library = platform::PhotoLibrary::shared();
    auto picker = std::make_shared<platform::ImagePickerController>(library);
    picker->setAllowsMultipleSelection(true);
    auto root = std::make_shared<platform::ViewController>();
    auto window = std::make_shared<platform::UIWindow>(platform::Screen::main().bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    root->presentViewController(picker, false);
    // The albums come once the library's queue has read the folders.
    library->waitForRequests();
    // The wait covers the library's queue; this turn of the main run loop then handles what was
    // posted to it, before an album is opened.
    platform::RunLoop::main().runOnce();
    auto albums = std::dynamic_pointer_cast<platform::ImagePickerAlbumsViewController>(
        picker->albumsNavigationController()->viewControllers().front());
    albums->openAlbum(0);
    auto grid = std::dynamic_pointer_cast<platform::ImagePickerAssetsViewController>(
        picker->albumsNavigationController()->topViewController());
    // A null grid means that another screen is on top. It is tested first, so the size is asked
    // only of a real grid; any count but 40 would measure a different load.
    if (!grid || grid->fetchResult().size() != std::size_t(items)) {
        state.SkipWithError("the grid did not open with its 40 items");
        return;
    }
    // Every thumbnail made and in place before the clock runs; a few picked.
    for (int turn = 0; turn < 4; ++turn) {
        // Each round empties the library's queue and then runs the main loop once, so requests
        // made while handling one round's answers are met in the next.
        library->waitForRequests();
        platform::RunLoop::main().runOnce();
    }
    // Indices within 0 to 39. Picking several relies on multiple selection having been switched on
    // above.
    for (int item : {3, 17, 29}) grid->itemTapped(item);

    auto renderer = std::make_shared<platform::UIRenderer>(benchGLContext());
    bool drawn = true;
    benchmarkPassAgainstReference(
        state, reference,
        [&] {
            // Runs inside the measured pass and before the snapshot, so the layout's cost counts
            // and the snapshot shows the tiles just placed.
            grid->layoutTiles();
            reference.bindTarget();
            const auto snapshot = window->snapshot();
            // Draws in every pass, even after a failure, and remembers any failure for the check
            // after the timing.
            drawn = renderer->draw(*snapshot, width, height) && drawn;
        },
        budget);
    if (!drawn) state.SkipWithError("the grid could not be drawn");
    // Released while the GL scope still lives; what remains queued on the main loop is dropped
    // last, once the window reference is gone.
    renderer.reset();
    window.reset();
    platform::RunLoop::main().discardPending();
}

} // namespace

BENCHMARK(BM_PickerGrid40Tiles_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
