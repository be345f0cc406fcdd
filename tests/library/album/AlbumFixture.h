#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/writers/PhotoAlbum.h"
#include "library/MainScreenCalls.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberedFiles.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

// A window over a temporary album: pictures of 160 x 120 (thumbnails 40 x 30, a different colour,
// so a page tells which one it shows) and movies of the numbered test movie. Notifications the
// album screens post are counted; the main screen's calls are recorded.
class AlbumFixture : public UITestFixture {
protected:
    struct RecordingMainScreen : NoMainScreen {
        void setLastPhoto(std::shared_ptr<platform::Image> picture) override {
            lastPhotos.push_back(picture ? picture->width : 0);
        }
        std::vector<int> lastPhotos;  // widths; 0 for "hide the button"
    };

    AlbumFixture() {
        PhotoAlbum::resetForTesting();
        MainScreenCalls::install(mainScreen);
        auto& centre = platform::NotificationCenter::defaultCenter();
        for (const char* name : {"albumEmpty", "albumViewDismissed"})
            centre.addObserver(this, name, [this](const platform::Notification& n) { posted.push_back(n.name); });
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    ~AlbumFixture() override {
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        MainScreenCalls::install(nullptr);
        platform::RunLoop::main().discardPending();
        PhotoAlbum::resetForTesting();
    }

    std::filesystem::path folder() const { return PhotoAlbum::directory(); }
    // "p" a picture, "m" a movie, "M" a movie without thumbnail, "x" a movie that cannot be played.
    void seed(const std::string& kinds) {
        int number = 0;
        for (char kind : kinds) {
            const std::string base = platform::numberedFileName(++number, "").substr(0, 9);
            const std::string name = base + (kind == 'p' ? ".jpg" : ".mov");
            if (kind == 'p') {
                write(folder() / name, *platform::ImageCodec::encodeJpeg(testpictures::quadrants(160, 120), 0.9f));
            } else if (kind == 'x') {
                std::ofstream(folder() / name) << "not a movie";
            } else {
                moviesamples::writeNumberedMovie(folder() / name, 12, false);
            }
            if (kind != 'M') {
                auto thumbnail = testpictures::make(40, 30, [](int, int) { return testpictures::Rgba{200, 200, 0, 255}; });
                write(folder() / ("thumb" + base + ".jpg"), *platform::ImageCodec::encodeJpeg(thumbnail, 0.9f));
            }
        }
    }
    static void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void present(std::shared_ptr<platform::ViewController> screen) {
        root->presentViewController(std::move(screen), false);
        settle();
    }
    // Animations, the decoding queues and the main run loop, until nothing is left to do.
    void settle(double seconds = 1.0) {
        for (int turn = 0; turn < 4; ++turn) {
            drainQueues();
            platform::RunLoop::main().runOnce();
            runFor(seconds / 4);
            window->layoutIfNeeded();
        }
    }
    virtual void drainQueues() {}

    TempHome home;
    std::shared_ptr<RecordingMainScreen> mainScreen = std::make_shared<RecordingMainScreen>();
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::vector<std::string> posted;
};
