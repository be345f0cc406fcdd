/*
 * Sets the main screen up in two steps. awakeFromNib does its work once and prepares what needs no
 * views: the GL context, the installed interfaces, the settings, the notifications and the popover
 * scenes. viewDidLoad then works on the loaded views: it gives the GL view its framebuffer,
 * measures and places the bars, hides the panels, adds the views made in code and shows a loading
 * scene. The measured heights are shared state that layoutFloatingArea reads, so measureBars has
 * to run before styleBars. The handlers made here hold the controller weakly, since several are
 * stored in objects it owns.
 */
#include "app/ZizivEzereViewController.h"

#include <cmath>

#include "app/AdHandlerInterface.h"
#include "app/ControllerMainScreenCalls.h"
#include "app/GLHostView.h"
#include "app/HelpViewInterface.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/scenes/MenuScrollView.h"
#include "app/views/AdjustView.h"
#include "app/views/FlashAndCamView.h"
#include "app/views/FloatingView.h"
#include "app/views/TimerView.h"
#include "app/views/UprightView.h"
#include "engine/render/RenderPassServices.h"
#include "platform/foundation/Localization.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

namespace {

using platform::Autoresizing;
using platform::Rect;

constexpr int footerInset = 5;
constexpr int mainBarInset = 10;

} // namespace

void ZizivEzereViewController::awakeFromNib() {
    // A second wake would subscribe to each notification again and run its handler twice.
    if (setUpAlreadyRan()) return;
    // Made current only under the GL lock, by whoever draws: render passes run on another thread.
    context_ = makeContext();
    markSetUp();
    // Needs a shared pointer that already owns the controller, so this work can't move into the
    // constructor.
    auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(shared_from_this());
    MainViewControllerInterface::install(self);
    PictureTakingController::install(self);
    MainScreenCalls::install(std::make_shared<ControllerMainScreenCalls>(self));
    if (context_) passServices_ = std::make_unique<RenderPassServices>(context_);
    animating_ = false;
    // Fills the values kept in the user defaults. The three below aren't among them and start from
    // fixed values, so saved state has to be decoded after this, or it would be overwritten.
    loadFromDefaults();
    ::allow1080Recording = true;
    ::aspectRatioSetting = 0;
    ::scaleToFillView = true;
    subscribeToNotifications();
    setRestorationIdentifier(restorationId);
    buildTutorialText();
    registerPopoverScenes();
}

// Ties a notification to a member function. The observer goes into observers_, so a strong pointer
// to the controller in it would make the controller own itself and keep it from being freed.
void ZizivEzereViewController::observe(const char* name, void (ZizivEzereViewController::*handler)()) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto run = [weakSelf, handler] {
        if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock())) (self.get()->*handler)();
    };
    // The user interface is the main thread's; writers post from their own queues.
    observers_.push_back(platform::NotificationCenter::defaultCenter().observe(name, [run](const platform::Notification&) {
        // On the main thread the handler has finished when post returns. From another thread it is
        // queued, so the writer goes on at once and the handler may find that things have changed
        // since the post.
        if (platform::isMainThread()) run();
        else platform::dispatchAsyncMain(run);
    }));
}

void ZizivEzereViewController::subscribeToNotifications() {
    using C = ZizivEzereViewController;
    observe("albumViewDismissed", &C::albumViewDismissed);
    observe("settingsViewDismissed", &C::settingsViewDismissed);
    observe("recordingWillStart", &C::recordingWillStart);
    observe("recordingWillStop", &C::recordingWillStop);
    observe("recordingPaused", &C::recordingPaused);
    observe("recordingUnpaused", &C::recordingUnpaused);
    observe("recordingDidStop", &C::recordingDidStop);
    observe("photoSaving", &C::photoSaving);
    observe("photoDoneSaving", &C::photoDoneSaving);
    // A picture that could not be made must not leave the shutter dead.
    observe("photoNotSaved", &C::photoNotSaved);
    observe("albumEmpty", &C::albumEmpty);
    observe("audioCaptureStartedStopped", &C::audioCaptureStartedStopped);
    observe("timerStarted", &C::timerStarted);
    observe("timerStopped", &C::timerStopped);
    observe("applicationWillResignActive", &C::willResignActive);
    observe("enableDisableBackground", &C::enableDisableBackground);
    observe("enableDisableColorChoice", &C::enableDisableColorChoice);
}

void ZizivEzereViewController::buildTutorialText() {
    // The array's size is fixed by tutorialCaptionCount. One caption too many fails to compile,
    // but one too few leaves a null pointer at the end, which the loop below would pass to
    // localized.
    static const char* const captions[tutorialCaptionCount] = {
        "Back To Effects", "Settings",    "Take Photo",      "More Options", "Gallery",      "Timer",   "Aspect Ratio",
        "Photo Library",   "Take Videos", "Tilt Shift",      "Layered Effects", "Frames",    "Adjustments", "Crop",
        "Stickers",        "Voice Change", "Backgrounds",    "Vignette",     "Make Favorite"};
    tutorialText_.clear();
    for (const char* caption : captions) tutorialText_.push_back(platform::localized(caption));
}

// --- the main screen

void ZizivEzereViewController::viewDidLoad() {
    if (pbview_) {
        pbview_->setContext(context_);
        pbview_->setContentScaleFactor(platform::Screen::main().scale());
        outlets_.glHost->layoutSubviews();
        if (context_) {
            // The context is shared with the render thread, so the framebuffer is made under the
            // lock, after the host has laid out its subviews. The lock is released at the end of
            // this block.
            platform::GLLock lock(*context_);
            pbview_->setFramebuffer();
        }
    }
    // The shape of the window picks the first orientation: 1024 by 768 gives 3, while 768 by 1024
    // or a square gives 1. layoutFloatingArea reads it, so it is set before styleBars.
    statusBarOrientation_ = outlets_.mainView->bounds().width() > outlets_.mainView->bounds().height() ? 3 : 1;
    measureBars();
    styleBars();
    hidePanels();
    makeColorChoiceButton();
    setUpColorPicker();
    platform::PopoverController::appearance() = {platform::Color::grey(0.8f, 0.8f), platform::Color::grey(0.8f, 0.8f),
                                                 platform::Color::clear()};
    installLoadingScene();
    makeMenuScrollView();
    // Added after the menu scroll view, which moves itself to the front, so help lies above the
    // grid.
    makeHelpView();
    AdHandlerInterface::shared()->setPresentingQuery([weak = weak_from_this()] {
        auto self = weak.lock();
        return self && self->presentedViewController() != nullptr;
    });
    // Comes last so that the views made above exist when the orientation is applied.
    handleDeviceOrientationChange(statusBarOrientation_);
}

void ZizivEzereViewController::measureBars() {
    auto& o = outlets_;
    // The main bar's place is the negative of its thickness, and the bars of the loop stand their
    // own thickness further. With a main bar of 90 and a footer of 60 these are -90 and -150, so
    // the main bar has to be done first.
    const float thickness = std::min(o.mainBarView->frame().width(), o.mainBarView->frame().height());
    mainBarHeight_ = std::round(thickness);
    o.mainBarView->setDefaultY(-int(mainBarHeight_));
    for (const auto& bar : {o.footerView, std::static_pointer_cast<AttachedView>(o.adjustView), o.blurView}) {
        const float own = std::min(bar->frame().width(), bar->frame().height());
        bar->setDefaultY(o.mainBarView->defaultY() - int(std::round(own)));
    }
    headerViewHeight_ = std::min(o.headerView->frame().width(), o.headerView->frame().height());
    o.flashAndCamView->setDefaultY(int(headerViewHeight_));
    // The bars may already stand turned for a landscape window: their thickness is the shorter side.
    const platform::Rect picker = o.colorPickerAttachedView->frame();
    // Not stacked on the main bar: a picker 120 thick gets -120, so it lies over the main bar's
    // place. The two are shown in turn.
    o.colorPickerAttachedView->setDefaultY(-int(std::round(std::min(picker.width(), picker.height()))));
    o.headerView->setDefaultY(0);
}

void ZizivEzereViewController::styleBars() {
    auto& o = outlets_;
    o.upperLeftView->setHidden(true);
    o.footerView->setInset(footerInset);
    o.mainBarView->setInset(mainBarInset);
    // The area needs the heights from measureBars, and the panels below are moved to the bottom,
    // so it is laid out between the two.
    layoutFloatingArea();
    for (const auto& panel : {std::static_pointer_cast<FloatingView>(o.timerView), o.sliderView, o.vignetteSliderView})
        panel->moveToBottom();
    o.adjustView->setMakeSpaceForHiddenButtons(false);
    const platform::Color grey = platform::Color::grey(0.15f);
    o.headerView->setBackgroundColor(grey);
    o.footerView->setBackgroundColor(grey);
    // The rows and the tilt-shift choice lie where the footer does, and look like it.
    o.adjustView->setBackgroundColor(grey);
    o.blurView->setBackgroundColor(grey);
    for (const auto& button : {o.color1Button, o.color2Button}) {
        button->setTitleShadowColor(platform::Color::black());
        button->setTitleShadowOffset({1, 1});
        button->setTintColor(platform::Color::white());
        button->setTitleColor(platform::Color::white());
        Rect frame = button->frame();
        // The shift is relative to the frame the button has: 100, 20 becomes 90, 35. A second run
        // would move the buttons again.
        frame.origin.x -= 10;
        frame.origin.y += 15;
        button->setFrame(frame);
    }
}

// Everything starts shown; hiding it here runs each panel's own cascade, so that the flags and
// the views agree from the start. The grid shows only its page control.
void ZizivEzereViewController::hidePanels() {
    platform::ViewAnimator::performWithoutAnimation([&] {
        setFlashAndCamViewHidden(true, false);
        setColorPickerViewHidden(true, false);
        setBlurViewHidden(true, false);
        setHeaderViewHidden(true, false);
        setFooterViewHidden(true, false);
        setTimerViewHidden(true, false);
        setAdjustViewHidden(true, false);
        setSliderViewHidden(true, false);
        setVignetteSliderViewHidden(true);
        setMainBarViewHidden(true, false);
        setEmbeddedMenuHidden(true);
        setFrameMenuHidden(true);
        setBackgroundMenuHidden(true);
        setStickerMenuHidden(true);
        outlets_.colorPickerAttachedView->moveViewHidden(true, false);
    });
}

void ZizivEzereViewController::makeColorChoiceButton() {
    auto button = std::make_shared<platform::Button>(platform::ButtonType::Custom, Rect::make(0, 0, 50, 50));
    button->setImage(platform::UIImage::named("rgb.png"));
    button->setImageContentMode(platform::ContentMode::AspectFit);
    button->setAccessibilityLabel(platform::localized("Colors"));
    // The flexible left and bottom margins keep the button's distance to the top and right edges
    // when the host is resized.
    button->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleBottomMargin);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    button->addAction(
        [weakSelf](platform::Control&) {
            if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock()))
                self->colorChoiceButtonPressed();
        },
        platform::ControlEvent::TouchUpInside);
    outlets_.glHost->addSubview(button);
    outlets_.colorChoiceButton = button;
    setColorChoiceButtonHidden(true, false);
}

void ZizivEzereViewController::setUpColorPicker() {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    outlets_.colorPickerView->setChangeHandler([weakSelf](platform::Color colour) {
        auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock());
        // The colour goes to the slot in currentColor_ at the moment of the change, not at set-up.
        // Until the effects are loaded there are no scenes, and the colour is dropped.
        if (self && self->scenes_) self->scenes_->setColor(colour, self->currentColor_);
    });
}

void ZizivEzereViewController::installLoadingScene() {
    if (!pbview_) return;
    auto loading = std::make_shared<LoadEffectsScene>();
    loading->setVc(std::dynamic_pointer_cast<ZizivEzereViewController>(shared_from_this()));
    loading->setView(pbview_);
    // Handed over once it has its controller and view, because a render pass on the other thread
    // may use it from here on.
    pbview_->setScene(loading);
}

void ZizivEzereViewController::makeMenuScrollView() {
    const Rect frame = outlets_.glHost->bounds();
    // Taps go on to the GL view; swipes page the grid.
    menuScrollView_ = std::make_shared<MenuScrollView>(frame);
    // No grid yet: it sizes the content when it takes the scroll view over.
    menuScrollView_->setContentSize({0, frame.height()});
    menuScrollView_->setContentOffset({initialMenuScrollX_, 0});
    menuScrollView_->setUserInteractionEnabled(true);
    menuScrollView_->setScrollEnabled(true);
    menuScrollView_->setPagingEnabled(true);
    menuScrollView_->setShowsHorizontalScrollIndicator(false);
    menuScrollView_->setShowsVerticalScrollIndicator(false);
    menuScrollView_->setAutoresizingMask(Autoresizing::FlexibleSize);
    outlets_.glHost->addSubview(menuScrollView_);
    outlets_.glHost->bringSubviewToFront(*menuScrollView_);
}

void ZizivEzereViewController::makeHelpView() {
    helpView_ = HelpViewInterface::make();
    // Help is optional: without it helpView_ stays empty, and the code that starts a tutorial
    // timer checks for that.
    if (!helpView_) return;
    if (auto view = helpView_->view()) {
        view->setFrame(outlets_.glHost->bounds());
        view->setAutoresizingMask(Autoresizing::FlexibleSize);
        outlets_.glHost->addSubview(view);
    }
    helpView_->initSubviews(*this);
}

// The floating panels lie clear of the bars' sides: above the bottom bars in portrait, left of
// the right-hand bars in landscape.
void ZizivEzereViewController::layoutFloatingArea() {
    auto& o = outlets_;
    const platform::Size size = o.mainView->bounds().size;
    const float bottomBars = mainBarHeight_ + std::min(o.footerView->frame().width(), o.footerView->frame().height());
    const float header = headerViewHeight_;
    // Orientations 3 and 4 are landscape. With a header of 44 and bars of 90 and 60, a 1024 by 768
    // screen gives x 44, width 830 and height 758; in portrait, 768 by 1024 gives the full width
    // and height 864. The side cut by the bars is held at 0 or more, so a small window doesn't
    // make it negative.
    const Rect area = statusBarOrientation_ == 3 || statusBarOrientation_ == 4
                          ? Rect::make(header, 0, std::max(0.0f, size.width - header - bottomBars), size.height - 10)
                          : Rect::make(0, 0, size.width, std::max(0.0f, size.height - bottomBars - 10));
    platform::ViewAnimator::performWithoutAnimation([&] { o.floatingArea->setFrame(area); });
}
