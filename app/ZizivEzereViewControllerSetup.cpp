#include "app/ZizivEzereViewController.h"

#include "app/GLHostView.h"
#include "app/HelpViewInterface.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/scenes/MenuScrollView.h"
#include "engine/render/RenderPassServices.h"
#include "platform/foundation/Localization.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

#include <cstdio>

namespace {

using platform::Autoresizing;
using platform::Rect;

constexpr float barHeight = 60;
constexpr float buttonSide = 50;

std::shared_ptr<platform::View> makeBar(const std::shared_ptr<platform::View>& parent, Rect frame, unsigned mask) {
    auto bar = std::make_shared<platform::View>(frame);
    bar->setAutoresizingMask(mask);
    parent->addSubview(bar);
    return bar;
}

// A bar button: a bundle picture when the art has one, else its title.
std::shared_ptr<platform::Button> makeButton(const std::shared_ptr<platform::View>& bar, int slot,
                                             const char* image, const char* title) {
    auto button = std::make_shared<platform::Button>(
        platform::ButtonType::Custom, Rect::make(5 + slot * (buttonSide + 5), 5, buttonSide, buttonSide));
    if (image) button->setImage(platform::UIImage::named(image));
    else button->setTitle(platform::localized(title));
    button->setImageContentMode(platform::ContentMode::AspectFit);
    button->setTitleShrinksToFit(true);
    bar->addSubview(button);
    return button;
}

} // namespace

void ZizivEzereViewController::awakeFromNib() {
    if (setUpAlreadyRan()) return;
    // Made current only under the GL lock, by whoever draws: render passes run on another thread.
    context_ = makeContext();
    markSetUp();
    auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(shared_from_this());
    MainViewControllerInterface::install(self);
    PictureTakingController::install(self);
    if (context_) passServices_ = std::make_unique<RenderPassServices>(context_);
    animating_ = false;
    loadFromDefaults();
    ::allow1080Recording = true;
    ::aspectRatioSetting = 0;
    ::scaleToFillView = true;
    subscribeToNotifications();
    setRestorationIdentifier(restorationId);
    buildTutorialText();
}

void ZizivEzereViewController::observe(const char* name, void (ZizivEzereViewController::*handler)()) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    auto run = [weakSelf, handler] {
        if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock())) (self.get()->*handler)();
    };
    // The user interface is the main thread's; writers post from their own queues.
    observers_.push_back(platform::NotificationCenter::defaultCenter().observe(name, [run](const platform::Notification&) {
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
    observe("albumEmpty", &C::albumEmpty);
    observe("audioCaptureStartedStopped", &C::audioCaptureStartedStopped);
    observe("timerStarted", &C::timerStarted);
    observe("timerStopped", &C::timerStopped);
    observe("applicationWillResignActive", &C::willResignActive);
    observe("enableDisableBackground", &C::enableDisableBackground);
    observe("enableDisableColorChoice", &C::enableDisableColorChoice);
}

void ZizivEzereViewController::buildTutorialText() {
    static const char* const captions[tutorialCaptionCount] = {
        "Back To Effects", "Settings",    "Take Photo",      "More Options", "Gallery",      "Timer",   "Aspect Ratio",
        "Photo Library",   "Take Videos", "Tilt Shift",      "Layered Effects", "Frames",    "Adjustments", "Crop",
        "Stickers",        "Voice Change", "Backgrounds",    "Vignette",     "Make Favorite"};
    tutorialText_.clear();
    for (const char* caption : captions) tutorialText_.push_back(platform::localized(caption));
}

// --- the main screen

void ZizivEzereViewController::loadView() {
    makeOutlets();
    setView(outlets_.mainView);
}

void ZizivEzereViewController::makeOutlets() {
    const Rect screen = platform::Screen::main().bounds();
    const float w = screen.width(), h = screen.height();
    auto& o = outlets_;
    o.mainView = std::make_shared<platform::View>(screen);
    o.mainView->setAutoresizingMask(Autoresizing::FlexibleSize);
    o.uprightView = makeBar(o.mainView, screen, Autoresizing::FlexibleSize);

    pbview_ = std::make_shared<ZizivEzereView>();
    pbview_->awakeFromNib();
    o.glHost = std::make_shared<GLHostView>(screen, pbview_);
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    o.glHost->setResizeHandler([weakSelf] {
        if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock())) self->updateGeometry();
    });
    o.uprightView->addSubview(o.glHost);

    const unsigned top = Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin;
    const unsigned bottom = Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin;
    o.headerView = makeBar(o.uprightView, Rect::make(0, 0, w, barHeight), top);
    o.flashAndCamView = makeBar(o.uprightView, Rect::make(w - 120, barHeight, 110, barHeight), Autoresizing::FlexibleLeftMargin);
    o.upperLeftView = makeBar(o.uprightView, Rect::make(0, barHeight, 120, barHeight), Autoresizing::FlexibleRightMargin);
    o.mainBarView = makeBar(o.uprightView, Rect::make(0, h - barHeight, w, barHeight), bottom);
    o.footerView = makeBar(o.uprightView, Rect::make(0, h - 2 * barHeight, w, barHeight), bottom);
    o.adjustView = makeBar(o.uprightView, Rect::make(0, h - 2 * barHeight, w, barHeight), bottom);
    o.blurView = makeBar(o.uprightView, Rect::make(0, h - 2 * barHeight, w, barHeight), bottom);
    o.colorPickerAttachedView = makeBar(o.uprightView, Rect::make(0, h - 3 * barHeight, w, barHeight), bottom);
    o.timerView = makeBar(o.uprightView, Rect::make(0, h - 3 * barHeight, w, barHeight), bottom);
    o.sliderView = makeBar(o.uprightView, Rect::make(w / 4, h - 3 * barHeight, w / 2, barHeight), bottom);
    o.vignetteSliderView = makeBar(o.uprightView, Rect::make(w / 4, h - 3 * barHeight, w / 2, barHeight), bottom);

    o.menuButton = makeButton(o.mainBarView, 0, nullptr, "Effects");
    o.setupButton = makeButton(o.mainBarView, 1, "gear.png", nullptr);
    o.shutterButton = makeButton(o.mainBarView, 2, "photobutton", nullptr);
    o.videoSelectButton = makeButton(o.mainBarView, 3, nullptr, "Video");
    o.galleryButton = makeButton(o.mainBarView, 4, nullptr, "Gallery");
    o.timerButton = makeButton(o.footerView, 0, "timer.png", nullptr);
    o.imageSourceButton = makeButton(o.footerView, 1, nullptr, "Library");
    o.blurButton = makeButton(o.footerView, 2, nullptr, "Blur");
    o.embeddedButton = makeButton(o.headerView, 0, nullptr, "Layers");
    o.frameButton = makeButton(o.headerView, 1, nullptr, "Frames");
    o.adjustButton = makeButton(o.headerView, 2, nullptr, "Adjust");
    o.cropButton = makeButton(o.headerView, 3, nullptr, "Crop");
    o.stickerButton = makeButton(o.headerView, 4, nullptr, "Stickers");
    o.audioButton = makeButton(o.headerView, 5, nullptr, "Voice");
    o.backgroundButton = makeButton(o.headerView, 6, "backgroundcolor.png", nullptr);
    o.vignetteButton = makeButton(o.headerView, 7, nullptr, "Vignette");
    o.favoriteButton = makeButton(o.headerView, 8, nullptr, "Favorite");
    o.expandButton = makeButton(o.headerView, 9, nullptr, "Expand");
    o.color1Button = makeButton(o.headerView, 10, nullptr, "Color 1");
    o.color2Button = makeButton(o.headerView, 11, nullptr, "Color 2");
    o.flashButton = makeButton(o.flashAndCamView, 0, "flash03.png", nullptr);
    o.cameraSwapButton = makeButton(o.flashAndCamView, 1, "camera.png", nullptr);

    o.pageControl = std::make_shared<platform::PageControl>(Rect::make(0, h - 30, w, 30));
    o.pageControl->setAutoresizingMask(bottom);
    o.uprightView->addSubview(o.pageControl);
    o.timerLabel = std::make_shared<platform::Label>(Rect::make(0, h / 2 - 60, w, 120));
    o.timerLabel->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleMargins);
    o.timerLabel->setTextAlignment(platform::TextAlignment::Center);
    o.timerLabel->setHidden(true);
    o.uprightView->addSubview(o.timerLabel);
    o.loadingLabel = std::make_shared<platform::Label>(Rect::make(0, h * 3 / 4, w, 40), platform::localized("Loading…"));
    o.loadingLabel->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleMargins);
    o.loadingLabel->setTextAlignment(platform::TextAlignment::Center);
    o.loadingLabel->setTextColor(platform::Color::white());
    o.uprightView->addSubview(o.loadingLabel);
    o.loadingBar = std::make_shared<platform::View>(Rect::make(w / 4, h * 3 / 4 + 44, 0, 4));
    o.loadingBar->setAutoresizingMask(Autoresizing::FlexibleMargins);
    o.loadingBar->setBackgroundColor(platform::Color::white());
    o.uprightView->addSubview(o.loadingBar);
}

void ZizivEzereViewController::viewDidLoad() {
    if (pbview_) {
        pbview_->setContext(context_);
        pbview_->setContentScaleFactor(platform::Screen::main().scale());
        outlets_.glHost->layoutSubviews();
        if (context_) {
            platform::GLLock lock(*context_);
            pbview_->setFramebuffer();
        }
    }
    updateGeometry();
    styleBars();
    hidePanels();
    makeColorChoiceButton();
    installLoadingScene();
    makeMenuScrollView();
    makeHelpView();
}

void ZizivEzereViewController::styleBars() {
    auto& o = outlets_;
    o.upperLeftView->setHidden(true);
    const platform::Color grey = platform::Color::grey(0.15f);
    o.headerView->setBackgroundColor(grey);
    o.footerView->setBackgroundColor(grey);
    for (const auto& button : {o.color1Button, o.color2Button}) {
        button->setTitleShadowColor(platform::Color::black());
        button->setTitleShadowOffset({1, 1});
        button->setTintColor(platform::Color::white());
        Rect frame = button->frame();
        frame.origin.x -= 10;
        frame.origin.y += 15;
        button->setFrame(frame);
    }
}

// The panels start hidden; the grid shows only its page control.
void ZizivEzereViewController::hidePanels() {
    auto& o = outlets_;
    platform::ViewAnimator::performWithoutAnimation([&] {
        for (const auto& panel : {o.flashAndCamView, o.colorPickerAttachedView, o.blurView, o.headerView, o.footerView,
                                  o.timerView, o.adjustView, o.sliderView, o.vignetteSliderView, o.mainBarView})
            panel->setHidden(true);
    });
}

void ZizivEzereViewController::makeColorChoiceButton() {
    const Rect bounds = outlets_.glHost->bounds();
    auto button = std::make_shared<platform::Button>(
        platform::ButtonType::Custom,
        Rect::make(bounds.width() - buttonSide - 10, bounds.height() - 2 * barHeight - buttonSide, buttonSide, buttonSide));
    button->setImage(platform::UIImage::named("rgb.png"));
    button->setImageContentMode(platform::ContentMode::AspectFit);
    button->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin);
    button->setHidden(true);
    outlets_.glHost->addSubview(button);
    outlets_.colorChoiceButton = button;
}

void ZizivEzereViewController::installLoadingScene() {
    if (!pbview_) return;
    auto loading = std::make_shared<LoadEffectsScene>();
    loading->setVc(std::dynamic_pointer_cast<ZizivEzereViewController>(shared_from_this()));
    loading->setView(pbview_);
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
    if (!helpView_) return;
    if (auto view = helpView_->view()) {
        view->setFrame(outlets_.glHost->bounds());
        view->setAutoresizingMask(Autoresizing::FlexibleSize);
        outlets_.glHost->addSubview(view);
    }
    helpView_->initSubviews(*this);
}
