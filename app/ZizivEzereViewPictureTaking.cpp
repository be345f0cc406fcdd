// Taking pictures and the self-timer: what the shutter button and the end of the countdown start.
#include "app/ZizivEzereView.h"

#include <cstdio>

#include "app/PictureTakingController.h"
#include "app/scenes/Scene.h"
#include "capture/audio/ShortSoundPlayer.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PictureWriter.h"
#include "capture/writers/PictureWriterInterface.h"
#include "capture/writers/VideoWriterInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/ImageDrawing.h"
#include "platform/runloop/Timer.h"
#include "platform/services/CrashReporter.h"

// A still that has not arrived by then is given up on, so that the live picture never stays frozen.
static constexpr double kStillTimeout = 10.0;
static constexpr float kMomentaryTextSize = 90;

// Made by stateOf on first use, so the const queries must allow for its absence. A non-null timer
// is what marks a countdown as running.
struct PictureTakingState {
    std::shared_ptr<platform::Timer> timer;
    int timerValue = 0;
    std::shared_ptr<ShortSoundPlayer> timerPlayer;
    // Records that loading was tried, not that it worked, so a missing sound isn't looked for
    // again at each second.
    bool timerPlayerLoaded = false;
    // Guards one still at a time. It is invalidated when a picture ends, well or badly, and before
    // a new one is scheduled.
    std::shared_ptr<platform::Timer> stillTimeout;
};

namespace {

PictureTakingState& stateOf(std::shared_ptr<PictureTakingState>& state) {
    if (!state) state = std::make_shared<PictureTakingState>();
    return *state;
}

void post(const char* name, const void* sender) { platform::NotificationCenter::defaultCenter().post(name, sender); }

// The centre of the picture that fills a box of the given size, drawn into it.
std::shared_ptr<platform::Image> aspectFilled(const platform::Image& image, int boxWidth, int boxHeight) {
    if (image.isEmpty() || boxWidth <= 0 || boxHeight <= 0) return nullptr;
    // The larger scale makes the picture cover the box, and the surplus is cropped evenly. For 400
    // by 200 into 100 by 100 the scales are 0.25 and 0.5, so 0.5 wins: the crop is 200 by 200 and
    // starts at x 100.
    const double s = std::max(double(boxWidth) / image.width, double(boxHeight) / image.height);
    // The clamp keeps rounding from giving an empty crop, or one larger than the picture that the
    // row copy would read past.
    const int cropWidth = std::clamp(int(boxWidth / s), 1, image.width);
    const int cropHeight = std::clamp(int(boxHeight / s), 1, image.height);
    platform::Image crop = platform::Image::blank(cropWidth, cropHeight);
    const int left = (image.width - cropWidth) / 2, top = (image.height - cropHeight) / 2;
    for (int y = 0; y < cropHeight; ++y)
        std::copy_n(image.pixel(left, top + y), std::size_t(cropWidth) * 4, crop.pixel(0, y));
    auto filled = std::make_shared<platform::Image>(platform::Image::blank(boxWidth, boxHeight));
    filled->pixels = platform::drawImage(crop, boxWidth, boxHeight, platform::BitmapLayout::Rgba8Premultiplied);
    return filled;
}

// Ignores the proportions, unlike aspectFilled: the whole picture is squeezed into the given size.
std::shared_ptr<platform::Image> stretched(const platform::Image& image, int width, int height) {
    if (image.isEmpty() || width <= 0 || height <= 0) return nullptr;
    auto small = std::make_shared<platform::Image>(platform::Image::blank(width, height));
    small->pixels = platform::drawImage(image, width, height, platform::BitmapLayout::Rgba8Premultiplied);
    return small;
}

} // namespace

// A picture comes either from the source as a still or from the rendered screen. This call only
// requests it by moving the state away from idle. The end arrives later, through pictureWritten or
// pictureNotWritten.
void ZizivEzereView::takePicture() {
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView takePicture");
    auto currentScene = scene();
    if (currentScene) currentScene->dismissDirections();
    auto source = SourceHandler::currentMainSource();
    if (!source || !source->readyToTakePicture()) return;
    post("photoSaving", this);

    const bool still = currentScene && currentScene->srcShouldTakePicture();
    // The framebuffer is prepared and its size handed to the source before the source is asked for
    // the still below. This happens ahead of taking viewLock_.
    if (still && source->canTakePicture() && pictureState() == pictureIdle) {
        // A still never plays the shutter from this side, whatever the previous picture did.
        needsShutterSound_ = false;
        if (createPictureFb(true))
            if (auto writer = picWriter()) source->setStillSizeNeeded(writer->size());
    }

    // Held to the end of the call, so testing for idle and claiming the picture are one step and
    // two callers can't both claim it.
    std::lock_guard lock(viewLock_);
    if (pictureState_ != pictureIdle) return;
    pictureState_ = stillRequested;
    needsShutterSound_ = false;
    if (still && source->takePicture()) {
        auto& state = stateOf(pictureTaking_);
        if (state.stillTimeout) state.stillTimeout->invalidate();
        // The timer holds the view weakly, so a pending timeout doesn't keep it alive.
        state.stillTimeout = platform::Timer::scheduled(kStillTimeout, false, [weak = weak_from_this()] {
            auto view = weak.lock();
            // A still that was delivered has changed the state by now, and a stale timeout then
            // does nothing.
            if (!view || view->pictureState() != stillRequested) return;
            platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView still timed out");
            if (auto writer = std::dynamic_pointer_cast<PictureWriter>(view->picWriter()); writer && view->context()) {
                // The GL lock covers just the discarding and is released before pictureNotWritten
                // runs.
                platform::GLLock gl(*view->context());
                writer->discardFb();
            }
            view->pictureNotWritten();
        });
        return;
    }
    // Reached when the scene wants no still or the source declined to take one. The request
    // becomes a screen picture, which needs the shutter sound from this side.
    pictureState_ = screenPictureRequested;
    needsShutterSound_ = true;
}

// Going idle comes last, since takePicture claims no new picture before that. A null picture skips
// the animation but still ends the request.
void ZizivEzereView::pictureWritten(std::shared_ptr<platform::Image> picture) {
    makeFlyingPhotoImage(std::move(picture));
    post("photoDoneSaving", this);
    if (pictureTaking_ && pictureTaking_->stillTimeout) pictureTaking_->stillTimeout->invalidate();
    setPictureState(pictureIdle);
}

// The shared end for failures, including the timeout above. The timer is invalidated first, so it
// can't report the same failure again.
void ZizivEzereView::pictureNotWritten() {
    if (pictureTaking_ && pictureTaking_->stillTimeout) pictureTaking_->stillTimeout->invalidate();
    pictureFailed();
    post("photoNotSaved", this);
}

// A toggle: a second press during the countdown cancels it without taking a picture.
void ZizivEzereView::startStopTimer() {
    auto& state = stateOf(pictureTaking_);
    if (state.timer) {
        stopTimer();
        return;
    }
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView startTimer");
    post("timerStarted", nullptr);
    state.timerValue = PictureTakingController::current()->selfTimerDuration();
    // The first number is shown at once because the timer first fires after a second. With a
    // duration of 3 the display reads 3, 2, 1 a second apart, and the picture follows at the third
    // second.
    showTimer();
    if (auto currentScene = scene()) currentScene->dismissDirections();
    state.timer = platform::Timer::scheduled(1.0, true, [weak = weak_from_this()] {
        if (auto view = weak.lock()) view->runTimer();
    });
}

void ZizivEzereView::showTimer() {
    auto& state = stateOf(pictureTaking_);
    // Sixteen characters hold any 32-bit number with its sign and terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", state.timerValue);
    PictureTakingController::current()->showMomentaryText(std::string(text), kMomentaryTextSize);
    if (!state.timerPlayerLoaded) {
        state.timerPlayer = ShortSoundPlayer::load("beep-8", "aif");
        state.timerPlayerLoaded = true;
    }
    if (state.timerPlayer) state.timerPlayer->play();
}

void ZizivEzereView::runTimer() {
    auto& state = stateOf(pictureTaking_);
    if (state.timerValue <= 0) return;
    // Compares the value before the decrement. Going from 2 to 1 shows 1 and beeps, while going
    // from 1 to 0 ends the countdown without showing a zero.
    const int was = state.timerValue--;
    if (was != 1) {
        showTimer();
        return;
    }
    // The countdown is cleared before the picture is requested, so timerRunning is already false
    // by then.
    stopTimer();
    takePicture();
}

// Serves both the cancelled and the completed countdown. The empty text removes the number, and
// resetting the timer lets the next startStopTimer start afresh.
void ZizivEzereView::stopTimer() {
    auto& state = stateOf(pictureTaking_);
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView stopTimer");
    post("timerStopped", nullptr);
    state.timerValue = 0;
    PictureTakingController::current()->showMomentaryText(std::nullopt, kMomentaryTextSize);
    if (state.timer) state.timer->invalidate();
    state.timer.reset();
}

bool ZizivEzereView::timerRunning() const { return pictureTaking_ && pictureTaking_->timer; }

int ZizivEzereView::timerValue() const { return pictureTaking_ ? pictureTaking_->timerValue : 0; }

// Also used for a movie's thumbnail when a recording ends. The gallery button gets its new picture
// before the animation towards it is requested.
void ZizivEzereView::makeFlyingPhotoImage(std::shared_ptr<platform::Image> image) {
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView makeFlyingPhotoImage");
    if (!image) return;
    auto controller = PictureTakingController::current();
    const platform::Size button = controller->galleryButtonSize();
    const float scale = contentScaleFactor();
    // The button size is in points, so it is multiplied into pixels: 40 by 40 at scale 2 gives 80
    // by 80.
    auto small = stretched(*image, int(button.width * scale), int(button.height * scale));
    setLastPhoto(image);
    controller->animateFlyingPhoto(std::move(small), centeredEffectRectWithCorrectAspect(true));
}

void ZizivEzereView::setLastPhoto(std::shared_ptr<platform::Image> image) {
    if (!image) return;
    auto controller = PictureTakingController::current();
    const platform::Size button = controller->galleryButtonSize();
    // A button without area, or an empty picture, yields null and leaves the present button image
    // in place.
    if (auto filled = aspectFilled(*image, int(button.width), int(button.height)))
        controller->setGalleryButtonImage(std::move(filled));
}

// Turning is refused from the moment a recording is starting, since takeVideo fixes the movie size
// once at the start. Without a writer it is allowed.
bool ZizivEzereView::canAutorotate() const {
    auto writer = videoWriter();
    return !(writer && (writer->isRecording() || writer->isStarting()));
}
