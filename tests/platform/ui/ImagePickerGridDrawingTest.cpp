// The picker's grid as the window shows it: each tile at its frame with its thumbnail's colour,
// the thumbnail letterboxed in the tile's grey, the grid's backdrop in the gaps; and the
// tiles' pictures made at their size in pixels, so that they are never scaled while drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UISnapshot.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using platform::Rect;

namespace {

constexpr int kPictures = 6;
constexpr float kWidth = 320, kHeight = 480;

// Picture i is a block of its own colour, twice as wide as high, made i minutes ago, so that the
// grid shows it i-th.
Rgba colourOf(int i) { return {40 * i + 30, 230 - 30 * i, (90 + 70 * i) % 256, 255}; }

class ImagePickerGridDrawingTest : public HeadlessGLTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        if (!sharedContext()) GTEST_SKIP() << "no headless GL context";
        const fs::path folder = home.path() / "Pictures" / "Blocks";
        fs::create_directories(folder);
        for (int i = 0; i < kPictures; ++i) {
            const Rgba c = colourOf(i);
            const int width = i == kPictures - 1 ? 40 : 300;  // the last smaller than its tile: enlarged
            const auto block = testpictures::make(width, width / 2, [c](int, int) {
                return testpictures::Rgba{std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255};
            });
            const fs::path file = folder / ("b" + std::to_string(i) + ".png");
            testpictures::write(file, *platform::ImageCodec::encodePng(block));
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(i));
        }
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
        platform::RunLoop::main().discardPending();
        platform::Screen::main().setScale(1);
        HeadlessGLTest::TearDown();
    }

    // The album's grid in a window at `scale` pixels a point, every thumbnail arrived.
    std::shared_ptr<platform::ImagePickerAssetsViewController> openGrid(float scale) {
        platform::Screen::main().setSize({kWidth, kHeight});
        platform::Screen::main().setScale(scale);
        picker->setAllowsMultipleSelection(true);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->presentViewController(picker, false);
        // The albums list is read on the library's queue; the grid's thumbnails too.
        settle();
        auto albums = std::dynamic_pointer_cast<platform::ImagePickerAlbumsViewController>(
            picker->albumsNavigationController()->viewControllers().front());
        albums->openAlbum(1);
        auto grid = std::dynamic_pointer_cast<platform::ImagePickerAssetsViewController>(
            picker->albumsNavigationController()->topViewController());
        settle();
        return grid;
    }

    void settle() {
        for (int turn = 0; turn < 4; ++turn) {
            library->waitForRequests();
            platform::RunLoop::main().runOnce();
        }
    }

    TempHome home;
    platform::ViewAnimator::InstantScope instant;
    std::shared_ptr<platform::PhotoLibrary> library = std::make_shared<platform::PhotoLibrary>(
        std::vector<platform::PhotoLibrary::Root>{{"Pictures", home.path() / "Pictures"}});
    std::shared_ptr<platform::ImagePickerController> picker = std::make_shared<platform::ImagePickerController>(library);
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::UIWindow> window = std::make_shared<platform::UIWindow>(Rect::make(0, 0, kWidth, kHeight));
    std::shared_ptr<platform::UIRenderer> renderer = std::make_shared<platform::UIRenderer>(sharedContext());
};

bool near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

} // namespace

// At one and two pixels a point.
TEST_P(ImagePickerGridDrawingTest, TilesShowTheirThumbnailsAtTheirFramesFromTileSizedPictures) {
    const float scale = GetParam();
    {
        auto grid = openGrid(scale);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->fetchResult().size(), std::size_t(kPictures));
        const int width = int(kWidth * scale), height = int(kHeight * scale);
        RenderTarget target(width, height);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(renderer->draw(*window->snapshot(), width, height));
        // Top-down window points to GL's rows.
        auto at = [&](float x, float y) { return pixelAt(int(x * scale), height - 1 - int(y * scale)); };

        const Rgba tileGrey{64, 64, 64, 255}, backdrop{26, 26, 26, 255};
        int tilesSeen = 0;
        for (const auto& view : grid->gridView()->subviews()) {
            auto tile = std::dynamic_pointer_cast<platform::Button>(view);
            if (!tile || tile->isHidden()) continue;
            int item = -1;
            for (int i = 0; i < kPictures; ++i)
                if (grid->fetchResult()[std::size_t(i)]->localIdentifier == tile->accessibilityLabel()) item = i;
            ASSERT_GE(item, 0);
            ++tilesSeen;
            EXPECT_EQ(tile->frame(), grid->frameForItem(item));
            // One opaque picture of the tile's size in pixels, its letterbox included.
            const auto thumbnail = tile->image();
            ASSERT_TRUE(thumbnail && thumbnail->image());
            EXPECT_EQ(thumbnail->image()->width, int(std::lround(tile->frame().width() * scale))) << item;
            EXPECT_EQ(thumbnail->image()->height, thumbnail->image()->width) << item;

            const Rect frame = grid->gridView()->convertRectToView(tile->frame(), nullptr);
            EXPECT_TRUE(near(at(frame.midX(), frame.midY()), colourOf(item), 2)) << item;
            EXPECT_TRUE(near(at(frame.midX(), frame.minY() + frame.height() * 0.1f), tileGrey, 2)) << item;
            EXPECT_TRUE(near(at(frame.midX(), frame.maxY() - frame.height() * 0.1f), tileGrey, 2)) << item;
            EXPECT_TRUE(near(at(frame.minX() - 1, frame.midY()), backdrop, 2)) << item;  // the gap before it
        }
        EXPECT_EQ(tilesSeen, kPictures);
    }
}

// The frame as drawn in one go, with what it leaves out and its shortcuts, against the same
// commands drawn one by one, each a frame of its own that nothing later can cover: tiles, picked
// tiles' ticks or places in the selection, the bars and their text, over a picture under the screen.
TEST_P(ImagePickerGridDrawingTest, OneFrameDrawsWhatItsCommandsDrawOneByOne) {
    const float scale = GetParam();
    auto grid = openGrid(scale);
    ASSERT_TRUE(grid);
    for (int item : {1, 4}) grid->itemTapped(item);
    const int width = int(kWidth * scale), height = int(kHeight * scale);
    RenderTarget target(width, height);
    auto drawn = [&](auto&& draw) {
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw();
        return target.readPixels();
    };
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "places in the selection" : "ticks");
        picker->setShowsNumberOfSelectedAssets(counted);
        grid->layoutTiles();
        EXPECT_EQ(grid->selectionMark(4), counted ? "2" : "tick");
        const auto snapshot = window->snapshot();
        const auto oneByOne = drawn([&] {
            for (const auto& command : snapshot->commands)
                ASSERT_TRUE(renderer->draw(platform::UISnapshot{snapshot->size, {command}}, width, height));
        });
        const auto inOne = drawn([&] { ASSERT_TRUE(renderer->draw(*snapshot, width, height)); });
        ASSERT_EQ(inOne.size(), oneByOne.size());
        int worst = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < inOne.size(); ++i) {
            const int difference = std::abs(int(inOne[i]) - int(oneByOne[i]));
            worst = std::max(worst, difference);
            differing += difference > 2;
        }
        EXPECT_EQ(differing, 0u) << "worst difference " << worst;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ImagePickerGridDrawingTest, ::testing::Values(1.0f, 2.0f));
