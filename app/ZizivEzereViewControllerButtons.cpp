// Which buttons show and take taps, the buttons that present screens or act at once, and the
// bars' turn with the interface.
#include "app/ZizivEzereViewController.h"

#include "app/AdHandlerInterface.h"
#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/MenuViewInterface.h"
#include "app/PresentedScreens.h"
#include "app/LibraryChoosers.h"
#include "library/choosers/ImagePicker.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "app/views/AdjustView.h"
#include "app/views/FlashAndCamView.h"
#include "app/views/UprightView.h"
#include "app/views/ViewRotation.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "platform/foundation/Localization.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

namespace {

// 3 and 4 are the two landscape values; updateGeometry passes 3 for a window wider than high and 1
// for the rest.
bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

void breadcrumb(const std::string& text) { platform::CrashReporter::shared().leaveBreadcrumb(text); }

} // namespace

// Works everything out afresh from the source, the scene, the mode and the recording state, so it
// can be called after a change to one of them without saying which. The test of cameraSwapButton
// stands for the other buttons here, which are used without a test of their own: they have to be
// connected together with it.
void ZizivEzereViewController::enableDisableButtons() {
    auto handler = SourceHandler::theHandler();
    auto source = handler->mainSource();
    auto& o = outlets_;
    if (!o.cameraSwapButton) return;
    const bool recording = handler->recording();
    o.cameraSwapButton->setHidden(recording || !source || !source->canSwapCameras());
    auto effectScene = scenes_ ? scenes_->effectScene() : nullptr;
    // The flash button needs both a source with a flash and an effect scene that asks for a
    // picture taken from it; in the grid, with no effect scene, it stays hidden.
    const bool stillFromCamera = source && source->hasFlash() && effectScene && effectScene->srcShouldTakePicture();
    o.flashButton->setHidden(!stillFromCamera);
    // Reads the two hidden states set just above, so it has to follow them. With both buttons
    // hidden the view around them takes no touches.
    o.flashAndCamView->setUserInteractionEnabled(!(o.flashButton->isHidden() && o.cameraSwapButton->isHidden()));
    setFlashButtonIcon();
    // No source at all counts as "not a camera", so the button then offers the camera. getHelpText
    // makes the same test for the caption of step 6.
    timerIsCameraButton_ = !(source && source->isCamera());
    o.timerButton->setImage(platform::UIImage::named(timerIsCameraButton_ ? "camera.png" : "timer.png"));
    // As a camera button it works in both modes; as a timer it is for photos only, so a live
    // camera in video mode disables it.
    o.timerButton->setEnabled(timerIsCameraButton_ || !inVideoMode_);
    o.cropButton->setEnabled(source && source->isImage());
    enableDisableBackground();
    const bool suppressUI = handler->suppressUI();
    o.frameButton->setEnabled(!suppressUI);
    o.embeddedButton->setEnabled(!suppressUI);
    o.stickerButton->setEnabled(!suppressUI);
    o.audioButton->setEnabled(!suppressUI && inVideoMode_);
    o.favoriteButton->setEnabled(true);
}

// Has its own outlet test because it can also run apart from enableDisableButtons. Both conditions
// must hold: the scenes take a background, and the source handler is not suppressing the
// interface.
void ZizivEzereViewController::enableDisableBackground() {
    if (!outlets_.backgroundButton) return;
    const bool takesBackground = scenes_ && scenes_->backgroundButtonEnabled();
    outlets_.backgroundButton->setEnabled(takesBackground && !SourceHandler::theHandler()->suppressUI());
}

void ZizivEzereViewController::enableDisableColorChoice() {
    // With no scenes, or with zero colour choices, the button is hidden.
    // handleDeviceOrientationChange repeats this test without the animation.
    setColorChoiceButtonHidden(!(scenes_ && scenes_->colorChoicesAvailable() != 0), true);
}

// --- screens over the main screen

void ZizivEzereViewController::present(const std::shared_ptr<platform::ViewController>& screen) {
    if (screen) presentViewController(screen, true);
}

void ZizivEzereViewController::settingsButtonPressed() {
    MainViewControllerInterface::logUIAction("settings");
    // The recording case comes before the dialog check, so the button still reaches pauseRecording
    // when no dialog may be shown.
    if (recording()) {
        breadcrumb("ZizivEzereViewController pauseRecording");
        if (pbview_) pbview_->pauseRecording();
        return;
    }
    if (!AdHandlerInterface::shared()->safeToShowDialog()) return;
    // The page is noted before the screen covers the grid, since the window may turn or change
    // size underneath; fixPositionForRotation puts it back.
    savePositionForRotation();
    stopAnimation();
    stopTutorial();
    breadcrumb("ZizivEzereViewController setup");
    present(PresentedScreens::make()->settingsScreen(
        [] { platform::NotificationCenter::defaultCenter().post("settingsViewDismissed"); }));
}

void ZizivEzereViewController::showPictures() {
    if (!AdHandlerInterface::shared()->safeToShowDialog()) return;
    const int count = PhotoAlbum::thePhotoAlbum()->count();
    // Files removed behind the application's back leave nothing to page through.
    if (count == 0) {
        outlets_.galleryButton->setHidden(true);
        return;
    }
    savePositionForRotation();
    stopAnimation();
    breadcrumb("ZizivEzereViewController showPictures");
    breadcrumb("ZizivEzereViewController showPictures " + std::to_string(count));
    MainViewControllerInterface::logUIAction("showPictures");
    // The screen holds only a weak reference, so leaving it open does not keep this controller
    // alive; if the controller has gone, closing does nothing.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto closed = [weakSelf] {
        if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock()))
            self->presentationControllerDidDismiss();
    };
    auto screens = PresentedScreens::make();
    // Two or more pictures open the grid; a single one goes straight to the pager at index 0.
    if (count > 1)
        presentViewController(screens->photoGrid(closed), true,
                              [] { breadcrumb("ZizivEzereViewController showPictures shown"); });
    else
        present(screens->albumPager(0, closed));
}

void ZizivEzereViewController::imageSourceButtonPressed() {
    MainViewControllerInterface::logUIAction("imageSource");
    savePositionForRotation();
    stopAnimation();
    breadcrumb("ZizivEzereViewController imageSource");
    imagePicker_ = makeImagePicker();
    imagePicker_->pickImage();
}

void ZizivEzereViewController::cropButtonPressed() {
    MainViewControllerInterface::logUIAction("recrop");
    imagePicker_ = makeImagePicker();
    // When recropImage returns false the picker is dropped at once instead of being kept until its
    // screens close.
    if (!imagePicker_->recropImage()) imagePicker_.reset();
}

// The picker lives until its screens have gone, however they went (imagePickerFinished); the frames
// then start again.
std::shared_ptr<ImagePicker> ZizivEzereViewController::makeImagePicker() {
    auto picker = std::make_shared<ImagePicker>();
    picker->setViewController(weak_from_this());
    picker->setDelegate(choosers_);
    return picker;
}

void ZizivEzereViewController::doneWithImagePicker() { imagePicker_.reset(); }

// --- buttons that act at once

void ZizivEzereViewController::menuButtonPressed() {
    breadcrumb("ZizivEzereViewController back");
    stopTutorial();
    if (pbview_) pbview_->back();
    outlets_.menuButton->setEnabled(false);
    expandOrContract(false);
    // While recording the grid keeps the recording's controls rather than its page dots.
    if (!recording()) {
        setMainBarViewHidden(true, true);
        setPageControlViewHidden(false, true);
    } else {
        setMainBarViewHidden(false, true);
        setPageControlViewHidden(true, true);
    }
}

void ZizivEzereViewController::cameraSwapButtonPressed() {
    breadcrumb("ZizivEzereViewController swapCameras");
    stopTutorial();
    if (auto source = SourceHandler::currentMainSource()) source->swapCameras();
    // The other camera may differ in what it offers, such as a flash, so the buttons are worked
    // out again after the swap.
    enableDisableButtons();
}

void ZizivEzereViewController::favoriteButtonPressed() {
    stopTutorial();
    MainViewControllerInterface::logUIAction("favorite");
    if (!scenes_) return;
    // The text appears only when the press returns true; the favourites and the button's look are
    // refreshed either way.
    if (scenes_->favoriteButtonPressed()) showMomentaryText(platform::localized("Favorited"), 50);
    scenes_->setupFavorites();
    BaseBarView::setFavoriteButton(*outlets_.favoriteButton, scenes_->isFavorite());
}

// --- turning

void ZizivEzereViewController::handleDeviceOrientationChange(int orientation) {
    auto& o = outlets_;
    // The casts bring the views to one pointer type, which a braced list in a range loop needs.
    for (const auto& bar : {o.mainBarView, o.headerView, o.footerView, std::static_pointer_cast<AttachedView>(o.adjustView),
                            o.blurView, std::static_pointer_cast<AttachedView>(o.flashAndCamView),
                            o.colorPickerAttachedView})
        bar->rotateFor(orientation);
    // Has to follow the loop above, because it measures the colour panel's bounds as rotateFor
    // leaves them.
    layoutColorPickerPanel(orientation);
    performRotationWithAngle(expandButtonAngleForExpand(!headerViewHidden_, orientation), {o.expandButton}, false);
    platform::ViewAnimator::performWithoutAnimation([&] {
        o.mainBarView->setBackgroundColor(platform::Color::black().withAlpha(isLandscape(orientation) ? 1 : 0.5f));
        const platform::Rect bounds = o.mainView->bounds();
        o.glHost->setFrame(bounds);
        // The upright view leaves 110 free at both ends of the longer side: in landscape, bounds
        // 800 wide give x 110 and width 580.
        o.uprightView->setFrame(isLandscape(orientation)
                                    ? platform::Rect::make(110, 0, bounds.width() - 220, bounds.height())
                                    : platform::Rect::make(0, 110, bounds.width(), bounds.height() - 220));
        // The label sits at the top right; in landscape it moves left by the main bar's height.
        // With bounds 800 wide, a label of 80 and a bar of 100, x is 620 instead of 720.
        const platform::Size label = o.recordingLabel->bounds().size;
        o.recordingLabel->setFrame(platform::Rect::make(
            bounds.width() - label.width - (isLandscape(orientation) ? mainBarHeight_ : 0), 0, label.width, label.height));
    });
    layoutFloatingArea();
    setColorChoiceButtonHidden(!(scenes_ && scenes_->colorChoicesAvailable() != 0), false);
    AdHandlerInterface::shared()->handleResize();
    // Turns the saved page back into an offset at the present width, so it runs after the layout:
    // page 2 at width 400 gives offset 800.
    fixPositionForRotation();
    if (menuView_) closeCategoryMenu();
}

// The colour buttons beside the picker in portrait, above it in landscape, where the panel stands
// upright along the right edge.
void ZizivEzereViewController::layoutColorPickerPanel(int orientation) {
    auto& o = outlets_;
    const platform::Size panel = o.colorPickerAttachedView->bounds().size;
    platform::ViewAnimator::performWithoutAnimation([&] {
        if (isLandscape(orientation)) {
            // The 30 is a margin of 10 on each side and a gap of 10 between the buttons: a panel
            // 210 wide gives half = 90, with buttons at x 10 and 110, the second ending at 200.
            const float half = (panel.width - 30) / 2;
            o.color1Button->setFrame(platform::Rect::make(10, 15, half, 40));
            o.color2Button->setFrame(platform::Rect::make(20 + half, 15, half, 40));
            o.colorPickerView->setFrame(
                platform::Rect::make(10, 70, std::max(0.0f, panel.width - 20), std::max(0.0f, panel.height - 80)));
        } else {
            o.color1Button->setFrame(platform::Rect::make(20, 25, 70, 40));
            o.color2Button->setFrame(platform::Rect::make(20, 85, 70, 40));
            // The picker starts 20 to the right of the buttons, which end at 90, and leaves 20
            // free at the panel's right edge. The max calls keep a very small panel from giving a
            // negative size.
            o.colorPickerView->setFrame(
                platform::Rect::make(110, 10, std::max(0.0f, panel.width - 130), std::max(0.0f, panel.height - 20)));
        }
    });
}
