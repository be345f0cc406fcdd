// The main screen in code, where a storyboard would draw it: the GL view, the bars with their
// buttons (in the order the help overlay points at them), the panels, the floating sliders and
// the self-timer choice, the labels and the page control.
#include "app/ZizivEzereViewController.h"

#include "app/GLHostView.h"
#include "app/ZizivEzereView.h"
#include "app/views/AdjustView.h"
#include "app/views/FlashAndCamView.h"
#include "app/views/FloatingView.h"
#include "app/views/TimerView.h"
#include "app/views/UprightView.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"

namespace {

using platform::Autoresizing;
using platform::Rect;

// Thicknesses of the bars, in points.
constexpr float mainBarThickness = 72;
constexpr float headerThickness = 50;
// The footer, the adjust bar and the blur bar start at h - 72 - 56, directly above the main bar:
// on a screen 800 points high they run from 672 to 728, and the main bar from 728 to 800.
constexpr float footerThickness = 56;
constexpr float flashAndCamLength = 110;
constexpr float colorPickerPanelHeight = 170;
constexpr float floatingPanelHeight = 50;
constexpr float sliderPanelWidth = 320;
constexpr float timerPanelWidth = 330;
constexpr float pageControlHeight = 30;

// One row of a bar's button table. addButtons turns it into a button and stores the result in the
// outlet it names.
struct ButtonSpec {
    // A pointer to a member, not to a button: the row is written before the button exists, and
    // names the slot that will receive it.
    std::shared_ptr<platform::Button> ZizivEzereViewController::Outlets::*outlet;
    // The help overlay's caption names the button; icons of our own where the design names none.
    const char* label;
    // Looked up by name when the button is made; if nothing is found, the label serves as a
    // visible title.
    const char* image;
    platform::ButtonType type = platform::ButtonType::System;
};

// Creates an empty bar and puts it into the parent. It sets no host and does not awaken the bar;
// makeBars and makePanels do both once the buttons are in.
template <typename Bar>
std::shared_ptr<Bar> makeBar(const std::shared_ptr<platform::View>& parent, Rect frame) {
    auto bar = std::make_shared<Bar>(frame);
    parent->addSubview(bar);
    return bar;
}

// A bar's buttons, laid out left to right, so that their order by x is the order given.
void addButtons(BaseBarView& bar, ZizivEzereViewController::Outlets& o, std::initializer_list<ButtonSpec> specs) {
    // The step of 10 gives each button its own x: the first gets 0, the second 10, the third 20. A
    // shared x would leave the order undecided.
    float x = 0;
    for (const ButtonSpec& spec : specs) {
        auto button = std::make_shared<platform::Button>(spec.type, Rect::make(x, 0, 10, 10));
        x += 10;
        // Set whether or not there is an image, so that a button showing only an icon still has a
        // name for assistive technology.
        button->setAccessibilityLabel(platform::localized(spec.label));
        // Without this fallback a missing image file would leave a button with nothing to see on
        // it.
        if (auto image = platform::UIImage::named(spec.image)) button->setImage(image);
        else button->setTitle(platform::localized(spec.label));
        bar.addButton(button);
        // connectActions reads these slots later, so a button that is not stored here gets no
        // action from its table.
        o.*spec.outlet = button;
    }
}

} // namespace

// The main view is created inside makeOutlets, so that call has to come before setView; the other
// way round would hand over an empty pointer.
void ZizivEzereViewController::loadView() {
    makeOutlets();
    setView(outlets_.mainView);
}

// Builds the view tree from back to front and connects the actions last. makePanels measures and
// fills the floating area, and connectActions reads nearly all the outlets, so the order of the
// steps matters.
void ZizivEzereViewController::makeOutlets() {
    const Rect screen = platform::Screen::main().bounds();
    auto& o = outlets_;
    o.mainView = std::make_shared<platform::View>(screen);
    o.mainView->setAutoresizingMask(Autoresizing::FlexibleSize);

    // Nothing is loaded from a nib here, so awakeFromNib is called by hand, before the host view
    // receives the finished object.
    pbview_ = std::make_shared<ZizivEzereView>();
    pbview_->awakeFromNib();
    o.glHost = std::make_shared<GLHostView>(screen, pbview_);
    // The controller must already be held by a shared_ptr. The handler keeps only a weak
    // reference, since the controller holds the host view through its outlets and a strong one
    // could keep both alive for good.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    o.glHost->setResizeHandler([weakSelf] {
        // The pointer is to the base class, hence the cast. If the controller is gone, lock gives
        // null and a late resize does nothing.
        if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock())) self->updateGeometry();
    });
    o.mainView->addSubview(o.glHost);

    // Parent of the slider panels and the timer panel. It goes in after the GL host and before the
    // bars, and has to exist before makePanels asks for its bounds.
    o.floatingArea = std::make_shared<UprightView>(screen);
    o.mainView->addSubview(o.floatingArea);
    makeBars();
    makePanels();

    o.uprightView = std::make_shared<UprightView>(screen);
    o.mainView->addSubview(o.uprightView);
    // Uses bounds, not frame, because the label's position is measured inside uprightView. It
    // starts hidden; setTimerViewHidden shows and hides it with the timer panel.
    o.timerLabel = std::make_shared<platform::Label>(o.uprightView->bounds());
    o.timerLabel->setAutoresizingMask(Autoresizing::FlexibleSize);
    o.timerLabel->setTextAlignment(platform::TextAlignment::Center);
    o.timerLabel->setTextColor(platform::Color::white());
    o.timerLabel->setHidden(true);
    o.uprightView->addSubview(o.timerLabel);
    o.loadingLabel = std::make_shared<platform::Label>(
        Rect::make(0, screen.height() * 3 / 4, screen.width(), 40), platform::localized("Loading…"));
    o.loadingLabel->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleMargins);
    o.loadingLabel->setTextAlignment(platform::TextAlignment::Center);
    o.loadingLabel->setTextColor(platform::Color::white());
    o.mainView->addSubview(o.loadingLabel);
    // Starts with no width, so nothing of it is drawn until its frame is widened. On a 400 by 800
    // screen the loading label covers y 600 to 640, and this bar begins at x 100 and y 644, four
    // points below it.
    o.loadingBar = std::make_shared<platform::View>(Rect::make(screen.width() / 4, screen.height() * 3 / 4 + 44, 0, 4));
    o.loadingBar->setAutoresizingMask(Autoresizing::FlexibleMargins);
    o.loadingBar->setBackgroundColor(platform::Color::white());
    o.mainView->addSubview(o.loadingBar);
    o.recordingLabel = std::make_shared<platform::Label>(Rect::make(0, 0, 160, 30));
    o.recordingLabel->setTextColor(platform::Color::rgba(1, 0.25f, 0.2f));
    o.recordingLabel->setFont("Helvetica Neue", 20);
    o.recordingLabel->setTextAlignment(platform::TextAlignment::Right);
    o.recordingLabel->setShadowColor(platform::Color::black());
    o.recordingLabel->setShadowOffset({1, 1});
    o.recordingLabel->setHidden(true);
    o.mainView->addSubview(o.recordingLabel);

    // Lies in the strip that the main bar also occupies; setPageControlViewHidden sees to it that
    // showing one hides the other. The flexible top margin keeps it at the bottom edge when the
    // main view is resized.
    o.pageControl = std::make_shared<platform::PageControl>(
        Rect::make(0, screen.height() - pageControlHeight, screen.width(), pageControlHeight));
    o.pageControl->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    o.mainView->addSubview(o.pageControl);
    // Has to stay last: connectActions silently skips a control that is still null, so a button
    // created after it would do nothing when touched.
    connectActions();
}

// Each bar is created empty and filled with its buttons, if it has any at this point; the loop at
// the end then gives all of them a host and awakens them. A new bar must be added to that loop
// too.
void ZizivEzereViewController::makeBars() {
    const Rect screen = platform::Screen::main().bounds();
    const float w = screen.width(), h = screen.height();
    auto& o = outlets_;
    using O = Outlets;
    o.headerView = makeBar<AttachedView>(o.mainView, Rect::make(0, 0, w, headerThickness));
    addButtons(*o.headerView, o,
               {{&O::embeddedButton, "Layered Effects", "layers.png"},
                {&O::frameButton, "Frames", "frames.png"},
                {&O::adjustButton, "Adjustments", "adjust.png"},
                {&O::cropButton, "Crop", "crop.png"},
                {&O::stickerButton, "Stickers", "stickers.png"},
                {&O::audioButton, "Voice Change", "voice.png"},
                {&O::backgroundButton, "Backgrounds", "backgrounds.png"},
                {&O::vignetteButton, "Vignette", "vignette.png"},
                {&O::favoriteButton, "Make Favorite", "favorite.png"}});
    // Sits just under the header with a margin of 10 on the right: on a screen 400 points wide it
    // runs from x 280 to 390. When the header hides,
    // moveFlashAndCamViewWithHeaderViewWithDirection moves it up to 0.
    o.flashAndCamView = makeBar<FlashAndCamView>(
        o.mainView, Rect::make(w - flashAndCamLength - 10, headerThickness, flashAndCamLength, headerThickness));
    addButtons(*o.flashAndCamView, o,
               {{&O::flashButton, "Flash", "flash03.png"}, {&O::cameraSwapButton, "Switch Camera", "cameraswap.png"}});
    o.upperLeftView = makeBar<AttachedView>(o.mainView, Rect::make(0, headerThickness, 120, headerThickness));

    o.footerView = makeBar<AttachedView>(o.mainView, Rect::make(0, h - mainBarThickness - footerThickness, w, footerThickness));
    addButtons(*o.footerView, o,
               {{&O::timerButton, "Timer", "timer.png"},
                {&O::aspectButton, "Aspect Ratio", "aspect.png"},
                {&O::imageSourceButton, "Photo Library", "photolibrary.png", platform::ButtonType::Custom},
                {&O::videoSelectButton, "Take Videos", "video.png"},
                {&O::blurButton, "Tilt Shift", "tiltshift.png"}});
    // Shares the footer's frame exactly, so the two must not show together; setAdjustViewHidden
    // hides one when it shows the other.
    o.adjustView = makeBar<AdjustView>(o.mainView, Rect::make(0, h - mainBarThickness - footerThickness, w, footerThickness));
    o.adjustView->setMakeSpaceForHiddenButtons(false);
    // The third bar in the footer's place, exchanged with it by setBlurViewHidden.
    o.blurView = makeBar<AttachedView>(o.mainView, Rect::make(0, h - mainBarThickness - footerThickness, w, footerThickness));
    // These three have no slot in Outlets, so addButtons can't make them. They are kept in
    // blurButtons_ instead, in the order none, band, circle, and connectActions finds them there.
    float x = 0;
    for (const auto& [name, image] : {std::pair{"No Tilt Shift", "blur-none.png"}, std::pair{"Band", "blur-band.png"},
                                      std::pair{"Circle", "blur-circle.png"}}) {
        auto button = std::make_shared<platform::Button>(platform::ButtonType::System, Rect::make(x, 0, 10, 10));
        x += 10;
        button->setAccessibilityLabel(platform::localized(name));
        button->setImage(platform::UIImage::named(image));
        o.blurView->addButton(button);
        blurButtons_.push_back(button);
    }

    o.mainBarView = makeBar<AttachedView>(o.mainView, Rect::make(0, h - mainBarThickness, w, mainBarThickness));
    addButtons(*o.mainBarView, o,
               {{&O::menuButton, "Back To Effects", "back.png"},
                {&O::setupButton, "Settings", "gear.png"},
                {&O::shutterButton, "Take Photo", "photobutton", platform::ButtonType::Custom},
                {&O::expandButton, "More Options", "expand.png"},
                {&O::galleryButton, "Gallery", "gallery.png", platform::ButtonType::Custom}});

    // At 170 points it is taller than the main bar and the footer together (72 + 56 = 128) and
    // covers both, which is why setColorPickerViewHidden puts the main bar away first.
    o.colorPickerAttachedView =
        makeBar<AttachedView>(o.mainView, Rect::make(0, h - colorPickerPanelHeight, w, colorPickerPanelHeight));
    o.colorPickerAttachedView->setBackgroundColor(platform::Color::grey(0.15f, 0.9f));
    // Leaves 110 points on the left for the two color buttons and 20 on the right: a width of 400
    // gives a picker of 270, from x 110 to 380. Below a width of 230 the minimum of 100 takes
    // over.
    o.colorPickerView = std::make_shared<platform::ColorPickerView>(
        Rect::make(110, 10, std::max(100.0f, w - 130), colorPickerPanelHeight - 20));
    o.colorPickerView->setAutoresizingMask(Autoresizing::FlexibleWidth);
    o.colorPickerView->setAccessibilityLabel(platform::localized("Color"));
    o.colorPickerAttachedView->addSubview(o.colorPickerView);
    // Where a storyboard put them; the set-up moves them into place.
    o.color1Button = std::make_shared<platform::Button>(platform::ButtonType::System, Rect::make(30, 15, 70, 40));
    // The buttons end at x 100, ten points before the picker, and cover y 15 to 55 and 75 to 115.
    o.color2Button = std::make_shared<platform::Button>(platform::ButtonType::System, Rect::make(30, 75, 70, 40));
    for (const auto& [button, title] : {std::pair{o.color1Button, "Color 1"}, std::pair{o.color2Button, "Color 2"}}) {
        button->setTitle(platform::localized(title));
        button->setTitleShrinksToFit(true);
        o.colorPickerAttachedView->addSubview(button);
    }
    // A braced list needs one element type, so the two bars of derived classes are cast to
    // AttachedView. The loop stands at the end because awakeFromNib is meant to run on a complete
    // object, with its buttons and host in place.
    for (const auto& bar : {o.headerView, o.upperLeftView, o.footerView, o.blurView, o.mainBarView,
                            o.colorPickerAttachedView, std::static_pointer_cast<AttachedView>(o.adjustView),
                            std::static_pointer_cast<AttachedView>(o.flashAndCamView)}) {
        // shared_from_this yields the ViewController base, from which only a dynamic cast reaches
        // the host interface. It throws if no shared_ptr owns the controller yet, so none of this
        // can run from a constructor.
        bar->setHost(std::dynamic_pointer_cast<BarViewHost>(shared_from_this()));
        bar->awakeFromNib();
    }
}

// Builds the panels inside the floating area, centered across it. Their x comes from the area's
// width at this moment: with 400 points a slider panel starts at (400 - 320) / 2 = 40 and the
// timer panel at 35.
void ZizivEzereViewController::makePanels() {
    auto& o = outlets_;
    const Rect area = o.floatingArea->bounds();
    // Makes a panel with one slider and returns both, since the panel is what gets shown and
    // hidden while the slider is what gets read and set.
    auto sliderPanel = [&](const char* label, float minimum, float maximum) {
        auto panel = makeBar<FloatingView>(o.floatingArea,
                                           Rect::make((area.width() - sliderPanelWidth) / 2, 0, sliderPanelWidth,
                                                      floatingPanelHeight));
        // Flexible margins on both sides keep the panel centered when the area changes width, and
        // the flexible top margin keeps its distance from the bottom.
        panel->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                   Autoresizing::FlexibleTopMargin);
        panel->setBackgroundColor(platform::Color::grey(0.15f, 0.6f));
        // Inset by 12 on each side, so 296 points wide, and as tall as the panel.
        auto slider = std::make_shared<platform::Slider>(Rect::make(12, 0, sliderPanelWidth - 24, floatingPanelHeight));
        slider->setMinimumValue(minimum);
        slider->setMaximumValue(maximum);
        slider->setAccessibilityLabel(platform::localized(label));
        panel->addSubview(slider);
        panel->setHost(std::dynamic_pointer_cast<BarViewHost>(shared_from_this()));
        panel->awakeFromNib();
        return std::pair{panel, slider};
    };
    std::tie(o.sliderView, o.slider) = sliderPanel("Adjustment", 0, 1);
    // The vignette darkens for positive values and lightens for negative ones.
    std::tie(o.vignetteSliderView, o.vignetteSlider) = sliderPanel("Vignette", -1, 1);

    o.timerView = makeBar<TimerView>(
        o.floatingArea, Rect::make((area.width() - timerPanelWidth) / 2, 0, timerPanelWidth, floatingPanelHeight));
    o.timerView->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin |
                                     Autoresizing::FlexibleTopMargin);
    float x = 0;
    // One button for each duration, in the order of the array. Zero stands for no timer and reads
    // "Off"; a duration of 5 would get the title "5" and the spoken label "5 s".
    for (const int seconds : TimerView::durations) {
        auto button = std::make_shared<platform::Button>(platform::ButtonType::System, Rect::make(x, 0, 10, 10));
        x += 10;
        const std::string title = seconds == 0 ? platform::localized("Off") : std::to_string(seconds);
        button->setTitle(title);
        button->setTitleFont("", 22);
        button->setAccessibilityLabel(seconds == 0 ? platform::localized("Timer Off") : title + " s");
        o.timerView->addButton(button);
    }
    o.timerView->setHost(std::dynamic_pointer_cast<BarViewHost>(shared_from_this()));
    o.timerView->awakeFromNib();
}

// Gives the controls their actions. Must run once, after the outlets are filled: addAction adds to
// a control, so a second run could make each touch count twice.
void ZizivEzereViewController::connectActions() {
    auto& o = outlets_;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Wraps an action so that it runs only while the controller lives. The stored closure holds a
    // weak reference, because the controller owns the controls; during the call, self keeps the
    // controller alive.
    auto on = [weakSelf](const std::shared_ptr<platform::Control>& control, auto action,
                         unsigned events = platform::ControlEvent::TouchUpInside) {
        if (!control) return;
        control->addAction(
            [weakSelf, action](platform::Control& sender) {
                if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock()))
                    action(*self, sender);
            },
            events);
    };
    using C = ZizivEzereViewController;
    using Sender = platform::Control&;
    // Adapts a method without parameters to the form that on expects, a controller and a sender.
    // The method pointer is captured by value, as the closure outlives this call.
    auto plain = [](void (C::*method)()) { return [method](C& c, Sender) { (c.*method)(); }; };
    const std::pair<std::shared_ptr<platform::Button>, void (C::*)()> buttons[] = {
        {o.menuButton, &C::menuButtonPressed},        {o.setupButton, &C::settingsButtonPressed},
        {o.shutterButton, &C::shutterButtonPressed},  {o.expandButton, &C::expandButtonPressed},
        {o.galleryButton, &C::showPictures},          {o.timerButton, &C::timerButtonPressed},
        {o.aspectButton, &C::aspectButtonPressed},    {o.imageSourceButton, &C::imageSourceButtonPressed},
        {o.videoSelectButton, &C::videoButtonPressed}, {o.blurButton, &C::blurButtonPressed},
        {o.embeddedButton, &C::embedButtonPressed},   {o.frameButton, &C::frameButtonPressed},
        {o.adjustButton, &C::adjustButtonPressed},    {o.cropButton, &C::cropButtonPressed},
        {o.stickerButton, &C::stickerButtonPressed},  {o.audioButton, &C::audioButtonPressed},
        {o.backgroundButton, &C::backgroundButtonPressed}, {o.vignetteButton, &C::vignetteButtonPressed},
        {o.favoriteButton, &C::favoriteButtonPressed}, {o.flashButton, &C::flashButtonPressed},
        {o.cameraSwapButton, &C::cameraSwapButtonPressed}, {o.color1Button, &C::color1ButtonPressed},
        {o.color2Button, &C::color2ButtonPressed},
    };
    for (const auto& [button, method] : buttons) on(button, plain(method));
    // All three share one method, which therefore needs the sender to tell them apart. The static
    // cast holds because only buttons are in this list.
    for (const auto& button : blurButtons_)
        on(button, [](C& c, Sender sender) { c.blurViewButtonPressed(static_cast<const platform::Button&>(sender)); });
    // A touch goes to the timer panel itself, not to a controller method. The panel is captured
    // weakly: it holds these buttons, and a strong reference from their actions would form a cycle
    // that never frees it.
    for (const auto& button : o.timerView->buttons())
        on(button, [timer = std::weak_ptr(o.timerView)](C&, Sender sender) {
            if (auto view = timer.lock()) view->defaultAction(static_cast<platform::Button&>(sender));
        });
    // Sliders are connected to changes of value, so the effect can follow the thumb instead of
    // waiting for a touch to end.
    on(o.slider, plain(&C::adjustSliderChanged), platform::ControlEvent::ValueChanged);
    on(o.vignetteSlider, plain(&C::vignetteSliderChanged), platform::ControlEvent::ValueChanged);
}
