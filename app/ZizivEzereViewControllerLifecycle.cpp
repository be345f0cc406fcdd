/*
 * Starts and stops the frames as the view appears, the application becomes active and covering
 * screens close, and sets the buttons to match recording, saving and the timer.
 * startAnimationForce and stopAnimation are the pair that drives SourceHandler, with animating_
 * keeping either from running twice in a row. Closing handlers first check that no other screen is
 * still presented; settings and dismissed screens then go through dialogDismissed, which refreshes
 * buttons, frames and geometry together. The recording, saving and timer handlers come in pairs,
 * where the later one gives back the buttons the earlier one took.
 */
#include "app/ZizivEzereViewController.h"

#include "app/AdHandlerInterface.h"
#include "app/GLHostView.h"
#include "app/ZizivEzereAppDelegate.h"
#include "app/ZizivEzereView.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/TextureCache.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"

namespace {

bool applicationIsActive() {
    // Without a delegate the application counts as inactive, so no frames start.
    auto delegate = ZizivEzereAppDelegate::theAppDelegate();
    return delegate && delegate->active();
}

void post(const char* name, const void* sender = nullptr) {
    platform::NotificationCenter::defaultCenter().post(name, sender);
}

void setEnabled(std::initializer_list<std::shared_ptr<platform::Button>> buttons, bool enabled) {
    // Missing buttons are skipped, so the handlers below can list outlets without testing them.
    for (const auto& button : buttons)
        if (button) button->setEnabled(enabled);
}

void setButtonImage(const std::shared_ptr<platform::Button>& button, const char* name) {
    if (button) button->setImage(platform::UIImage::named(name));
}

} // namespace

// --- frames

void ZizivEzereViewController::startAnimationForce(bool force) {
    // Force skips only this test for a window. An inactive application still gets no frames, and a
    // second start is still ignored.
    if (!force && !(isViewLoaded() && view()->window())) return;
    if (animating_) return;
    if (!applicationIsActive()) {
        platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereViewController startAnimation when inactive!");
        return;
    }
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereViewController startAnimation");
    auto handler = SourceHandler::theHandler();
    // The default source is loaded only when none is chosen, so a restart keeps the current one.
    // The source and the view are both in place before start().
    if (!handler->mainSource()) handler->loadDefaultSource();
    handler->setView(pbview_);
    handler->start();
    animating_ = true;
}

void ZizivEzereViewController::stopAnimation() {
    if (!animating_) return;
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereViewController stopAnimation");
    SourceHandler::theHandler()->stop();
    animating_ = false;
    // Reached only if frames were running. A caller that needs the tutorial ended in any case
    // stops it itself, as viewWillDisappear does.
    stopTutorial();
}

// --- lifecycle

void ZizivEzereViewController::becameActive() {
    platform::CrashReporter::shared().leaveBreadcrumb("becameActive");
    // A settings, album or picker screen starts frames again when it is dismissed.
    if (!presentedViewController()) startAnimation();
    if (pbview_) pbview_->willAppear();
    enableDisableButtons();
}

void ZizivEzereViewController::willResignActive() {
    // Neither this nor the memory warning stops the frames or touches animating_; they differ in
    // the argument passed to flush.
    if (auto cache = TextureCache::theCache()) cache->flush(true);
    stopTutorial();
}

void ZizivEzereViewController::didReceiveMemoryWarning() {
    platform::CrashReporter::shared().leaveBreadcrumb("memoryWarning");
    post("memoryWarning", this);
    if (auto cache = TextureCache::theCache()) cache->flush(false);
}

void ZizivEzereViewController::dialogDismissed() {
    platform::CrashReporter::shared().leaveBreadcrumb("dialogDismissed");
    // The mode, the timer or the source may have changed behind the screen, so the shutter's
    // picture and the buttons are set again before the frames start.
    setShutterButton();
    enableDisableButtons();
    startAnimation();
    AdHandlerInterface::shared()->setMainView(outlets_.mainView);
    post("aspectRatioChanged");
    // The window may have changed its shape while the screen covered it.
    AdHandlerInterface::shared()->handleResize();
    // Comes last and compares the window's present shape with the stored orientation, so a turn
    // made under the screen is caught up with here.
    updateGeometry();
}

void ZizivEzereViewController::settingsViewDismissed() {
    if (presentedViewController()) return;
    // The stored settings are read before dialogDismissed, so that the buttons it sets up already
    // follow them.
    loadFromDefaults();
    dialogDismissed();
}

void ZizivEzereViewController::presentationControllerDidDismiss() {
    // A screen closed while another is still presented changes nothing; the frames wait for the
    // last one.
    if (!presentedViewController()) dialogDismissed();
}

void ZizivEzereViewController::albumViewDismissed() { startAnimation(); }

void ZizivEzereViewController::albumEmpty() {
    if (outlets_.galleryButton) outlets_.galleryButton->setHidden(true);
    // Emptied from the settings: the frames start again when the settings close.
    if (!presentedViewController()) startAnimation();
}

// --- the view's appearance

void ZizivEzereViewController::viewWillAppear(bool) {
    platform::CrashReporter::shared().leaveBreadcrumb("viewWillAppear");
    view()->setFrame(platform::Screen::main().bounds());
    // Forced because a view about to appear need not be in a window yet, which the unforced start
    // insists on.
    if (applicationIsActive()) startAnimationForce(true);
    updateGeometry();
    if (pbview_) pbview_->willAppear();
    setShutterButton();
    enableDisableButtons();
    AdHandlerInterface::shared()->setMainView(outlets_.mainView);
    post("aspectRatioChanged");
}

// Measured a second time, since the bounds can differ once the view is in its window.
void ZizivEzereViewController::viewDidAppear(bool) { updateGeometry(); }

void ZizivEzereViewController::viewWillDisappear(bool) {
    stopTutorial();
    stopAnimation();
    // The page is kept so that fixPositionForRotation can restore it if the width changes before
    // the view returns.
    savePositionForRotation();
}

// --- what the notifications change

void ZizivEzereViewController::recordingWillStart() {
    auto& o = outlets_;
    // The shutter is left out of this list, because the press that ends the recording must still
    // get through.
    setEnabled({o.galleryButton, o.videoSelectButton}, false);
    platform::CrashReporter::shared().leaveBreadcrumb("record");
    // While recording the settings button pauses.
    setButtonImage(o.setupButton, "pause.png");
    enableDisableButtons();
}

void ZizivEzereViewController::recordingWillStop() {
    auto& o = outlets_;
    // The gallery button stays disabled until recordingDidStop, as the movie is not finished yet.
    setEnabled({o.videoSelectButton}, true);
    // No second shutter press until the movie is finished.
    setEnabled({o.shutterButton}, false);
    platform::CrashReporter::shared().leaveBreadcrumb("recordWillStop");
    setButtonImage(o.setupButton, "gear.png");
}

void ZizivEzereViewController::recordingPaused() {
    setButtonImage(outlets_.setupButton, "resume.png");
    MainViewControllerInterface::logUIAction("recording_paused");
}

void ZizivEzereViewController::recordingUnpaused() { setButtonImage(outlets_.setupButton, "pause.png"); }

void ZizivEzereViewController::recordingDidStop() {
    auto& o = outlets_;
    setEnabled({o.videoSelectButton, o.galleryButton, o.shutterButton}, true);
    enableDisableButtons();
    platform::CrashReporter::shared().leaveBreadcrumb("recordDidStop");
    // With an effect on show the bars stay as they are. In the grid, menuButtonPressed left the
    // main bar up for the recording's controls, so the page dots take its place now.
    if (isEffectSceneShown()) return;
    setMainBarViewHidden(true, true);
    setPageControlViewHidden(false, true);
}

void ZizivEzereViewController::photoSaving() {
    auto& o = outlets_;
    // These three buttons stay disabled until photoDoneSaving or photoNotSaved. Both have to
    // restore the same three, or a failed save would leave the shutter dead.
    setEnabled({o.videoSelectButton, o.galleryButton, o.shutterButton}, false);
    platform::CrashReporter::shared().leaveBreadcrumb("photoSaving");
}

void ZizivEzereViewController::photoDoneSaving() {
    auto& o = outlets_;
    setEnabled({o.videoSelectButton, o.galleryButton, o.shutterButton}, true);
    platform::CrashReporter::shared().leaveBreadcrumb("photoDoneSaving");
}

void ZizivEzereViewController::photoNotSaved() {
    auto& o = outlets_;
    setEnabled({o.videoSelectButton, o.galleryButton, o.shutterButton}, true);
    platform::CrashReporter::shared().leaveBreadcrumb("photoNotSaved");
}

void ZizivEzereViewController::timerStarted() {
    auto& o = outlets_;
    // The shutter is not in the list: in photo mode with the timer on, pressing it calls
    // startStopTimer again, which is how a running countdown is stopped.
    setEnabled({o.videoSelectButton, o.setupButton, o.galleryButton, o.menuButton}, false);
}

void ZizivEzereViewController::timerStopped() {
    auto& o = outlets_;
    setEnabled({o.videoSelectButton, o.setupButton, o.galleryButton, o.menuButton}, true);
}

void ZizivEzereViewController::audioCaptureStartedStopped() {
    // The other half of setVideoMode, which disables these two buttons until the source has
    // changed its sound capture. Without this notification they would stay disabled after a change
    // of mode.
    setEnabled({outlets_.videoSelectButton, outlets_.shutterButton}, true);
}
