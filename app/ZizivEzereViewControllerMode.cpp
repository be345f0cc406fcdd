// Photo or video mode and what the shutter does, the grid's page across a turn of the window, and
// the photo library's newest picture on the image-source button.
#include "app/ZizivEzereViewController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "app/AdHandlerInterface.h"
#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/Scene.h"
#include "app/views/BaseBarView.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/Localization.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/ImageDrawing.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIImage.h"

namespace {

// The image-source icon, in points.
constexpr int iconSide = 100;
// A library picture larger than this is not decoded for an icon.
constexpr std::uintmax_t largestIconSource = 64u << 20;

// Decoding the newest picture takes a while: it runs on a queue of its own, not on the render
// queue, where it would stall frames.
platform::SerialQueue& iconQueue() {
    static platform::SerialQueue queue("ZizivEzereViewController.imageSourceIconQueue");
    return queue;
}

// The newest picture of the photo library, as its "All" album lists it; empty when there is none.
std::filesystem::path newestLibraryPicture() {
    auto library = platform::PhotoLibrary::shared();
    const auto albums = library->albums();
    if (albums.empty()) return {};
    for (const auto& asset : platform::PhotoLibrary::fetchAssets(albums.front(), platform::PhotoMediaType::Image)) {
        std::error_code error;
        const auto size = std::filesystem::file_size(asset->path, error);
        if (!error && size <= largestIconSource) return asset->path;
    }
    return {};
}

// The picture scaled to fill a square of `side` pixels, its middle kept.
std::shared_ptr<platform::Image> aspectFilledSquare(const platform::Image& picture, int side) {
    if (picture.isEmpty() || side <= 0) return nullptr;
    const int shorter = std::min(picture.width, picture.height);
    const int left = (picture.width - shorter) / 2, top = (picture.height - shorter) / 2;
    platform::Image middle = platform::Image::blank(shorter, shorter);
    for (int y = 0; y < shorter; ++y)
        std::copy_n(picture.pixel(left, top + y), std::size_t(shorter) * 4, middle.pixel(0, y));
    auto filled = std::make_shared<platform::Image>(platform::Image::blank(side, side));
    filled->pixels = platform::drawImage(middle, side, side, platform::BitmapLayout::Rgba8Premultiplied);
    filled->orientation = picture.orientation;
    return filled;
}

} // namespace

// --- mode and shutter

void ZizivEzereViewController::videoButtonPressed() {
    stopTutorial();
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereViewController toggleVideo");
    setVideoMode(!inVideoMode_);
    showMomentaryText(platform::localized(inVideoMode_ ? "Video" : "Photo"), 50);
}

void ZizivEzereViewController::setVideoMode(bool videoMode) {
    inVideoMode_ = videoMode;
    auto& o = outlets_;
    BaseBarView::setButton(*o.videoSelectButton, videoMode);
    setShutterButton();
    // Enabled again once the source has changed its sound capture ("audioCaptureStartedStopped").
    o.videoSelectButton->setEnabled(false);
    o.shutterButton->setEnabled(false);
    auto handler = SourceHandler::theHandler();
    handler->setCaptureAudio(videoMode);
    handler->setAudioFilter(0);
    enableDisableButtons();
}

bool ZizivEzereViewController::timerEnabled() const {
    auto source = SourceHandler::currentMainSource();
    return ::selfTimerDuration > 0 && source && source->isCamera();
}

void ZizivEzereViewController::setShutterButton() {
    if (!outlets_.shutterButton) return;
    const char* image = inVideoMode_ ? "videobutton" : timerEnabled() ? "timerbutton" : "photobutton";
    outlets_.shutterButton->setImage(platform::UIImage::named(image));
    outlets_.shutterButton->setAccessibilityLabel(platform::localized(inVideoMode_ ? "Take Video" : "Take Photo"));
}

void ZizivEzereViewController::shutterButtonPressed() {
    if (scenes_ && scenes_->effectScene()) scenes_->effectScene()->dismissDirections();
    stopTutorial();
    if (!pbview_) return;
    if (inVideoMode_) {
        expandOrContract(false);
        pbview_->takeVideo();
    } else if (timerEnabled()) {
        pbview_->startStopTimer();
    } else {
        pbview_->takePicture();
    }
}

// --- the grid's page across turns

void ZizivEzereViewController::savePositionForRotation() {
    const float width = menuScrollView_ ? menuScrollView_->bounds().width() : 0;
    currentPage_ = width > 0 ? menuScrollView_->contentOffset().x / width : 0;
}

void ZizivEzereViewController::willRotateToInterfaceOrientation(int) {
    savePositionForRotation();
    stopTutorial();
}

void ZizivEzereViewController::willAnimateRotationToInterfaceOrientation(int orientation) {
    handleDeviceOrientationChange(orientation);
    AdHandlerInterface::shared()->willAnimateRotation();
}

void ZizivEzereViewController::fixPositionForRotation() {
    if (!menuScrollView_) return;
    const float width = menuScrollView_->bounds().width();
    const int pages = scenes_ ? scenes_->pageCount() : 0;
    menuScrollView_->setContentSize({width * float(pages), menuScrollView_->bounds().height()});
    menuScrollView_->setContentOffset({width * currentPage_, 0});
}

// A window is landscape when it is wider than high; a resize across that line is a turn.
void ZizivEzereViewController::updateGeometry() {
    if (!outlets_.glHost) return;
    const platform::Rect bounds = outlets_.mainView->bounds();
    const int orientation = bounds.width() > bounds.height() ? 3 : 1;
    // The scroll view has taken the new width already: its page is reckoned with the old one.
    const float oldWidth = freeArea_.bounds.width();
    if (menuScrollView_ && oldWidth > 0) currentPage_ = menuScrollView_->contentOffset().x / oldWidth;
    if (orientation != statusBarOrientation_) {
        stopTutorial();
        statusBarOrientation_ = orientation;
        willAnimateRotationToInterfaceOrientation(orientation);
    } else {
        handleDeviceOrientationChange(orientation);
    }
    interfaceCommitted();
}

// --- the image-source button

void ZizivEzereViewController::setImageSourceButtonIcon() {
    if (platform::PhotoLibrary::shared()->authorizationStatus() != platform::PhotoAuthorizationStatus::Authorized) {
        if (outlets_.imageSourceButton) outlets_.imageSourceButton->setHidden(true);
        return;
    }
    const int side = int(std::lround(iconSide * platform::Screen::main().scale()));
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    iconQueue().async([weakSelf, side] {
        const auto file = newestLibraryPicture();
        if (file.empty()) return;
        platform::DecodeOptions options;
        // Fitted into a square three times the side, the shorter side still fills the icon.
        options.fitSide = side * 3;
        auto picture = platform::ImageCodec::decodeFile(file, options);
        if (!picture) return;
        auto icon = aspectFilledSquare(*picture, side);
        if (!icon) return;
        platform::dispatchAsyncMain([weakSelf, icon] {
            if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock()))
                self->setImageSourceButtonIcon(icon);
        });
    });
}

void ZizivEzereViewController::setImageSourceButtonIcon(std::shared_ptr<platform::Image> picture) {
    auto square = cropImageToSquare(picture);
    if (!square || !outlets_.imageSourceButton) return;
    outlets_.imageSourceButton->setImage(platform::UIImage::withImage(*square, platform::Screen::main().scale()));
    outlets_.imageSourceButton->setHidden(false);
}

std::shared_ptr<platform::Image> ZizivEzereViewController::cropImageToSquare(const std::shared_ptr<platform::Image>& picture) {
    if (!picture || picture->isEmpty() || picture->pixels.size() < picture->byteCount()) return nullptr;
    const int side = std::min(picture->width, picture->height);
    const int left = (picture->width - side) / 2, top = (picture->height - side) / 2;
    auto square = std::make_shared<platform::Image>(platform::Image::blank(side, side));
    for (int y = 0; y < side; ++y)
        std::copy_n(picture->pixel(left, top + y), std::size_t(side) * 4, square->pixel(0, y));
    square->orientation = picture->orientation;
    return square;
}
