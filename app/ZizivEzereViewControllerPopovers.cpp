// The short confirmations over the picture, the recording label, and the three popovers (flash,
// aspect ratio, voice filter) with what their choices do.
#include "app/ZizivEzereViewController.h"

#include "app/GLHostView.h"
#include "app/MainScenes.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/views/FlashViewController.h"
#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "library/choosers/AspectRatioViewController.h"
#include "library/choosers/AudioViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

namespace {

constexpr double momentaryFade = 1.5;
constexpr float choiceTextSize = 30;
constexpr float voiceTextSize = 25;
constexpr platform::Size flashPopoverSize{100, 130};
constexpr platform::Size aspectPopoverSize{AspectRatioViewController::width, AspectRatioViewController::height};

} // namespace

// --- short confirmations

void ZizivEzereViewController::showMomentaryText(const std::optional<std::string>& text, float size) {
    const auto& label = outlets_.timerLabel;
    if (!label) return;
    // Each call takes a new number, and a fade hides the label at its end only if the number is
    // still its own. With a second text shown during the first one's fade, the first completion
    // compares 2 with its own 1 and leaves the label alone.
    const int serial = ++momentaryTextSerial_;
    if (auto parent = label->superview()) label->setFrame(parent->bounds());
    label->setHidden(false);
    label->setText(text.value_or(std::string()));
    label->setFont("Helvetica Neue", size);
    label->setShadowColor(platform::Color::black());
    label->setShadowOffset({2, 2});
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.1f);
    // Above 1, the text stays fully there for the first part of its fade.
    platform::ViewAnimator::performWithoutAnimation([&] { label->setAlpha(3); });
    // Without text the label stays shown but empty, and no fade is started. The new number taken
    // above also keeps a fade still running from hiding it.
    if (!text) return;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    platform::ViewAnimator::animate(momentaryFade, [&] { label->setAlpha(0); }, [weakSelf, serial](bool) {
        auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock());
        if (self && self->momentaryTextSerial_ == serial) self->outlets_.timerLabel->setHidden(true);
    });
}

void ZizivEzereViewController::setRecordingLabel(const std::optional<std::string>& text) {
    const auto& label = outlets_.recordingLabel;
    if (!label) return;
    label->setText(text.value_or(std::string()));
    label->setHidden(!text);
}

// --- popovers

void ZizivEzereViewController::showPopoverForViewController(const std::string& identifier, platform::Size size,
                                                            const std::shared_ptr<platform::Button>& button) {
    // One popover at a time: while popover_ is set, further requests are dropped, so each way of
    // closing has to empty it.
    if (popover_ || !button) return;
    auto content = platform::Storyboard::named("Main").instantiateViewController(identifier);
    auto* receiver = dynamic_cast<PopoverContent*>(content.get());
    // Checked before the button is selected, so an identifier without usable content leaves the
    // current tool as it was.
    if (!content || !receiver) return;
    // Selecting without a block marks the button and first closes the tool chosen before, since
    // its own block is then called with false.
    setSelectedButton(button, nullptr);
    receiver->setMainViewController(std::dynamic_pointer_cast<PopoverChoices>(shared_from_this()));
    const auto& view = content->view();
    for (const auto& subview : view->subviews())
        if (auto child = std::dynamic_pointer_cast<platform::Button>(subview)) child->setTitleShrinksToFit(true);
    // Width 0 means the content sets the width: its own plus 30, so 290 gives 320.
    if (size.width == 0) {
        size.width = receiver->intrinsicWidth() + 30;
        view->setFrame(platform::Rect::make(0, 0, size.width, size.height));
    }
    popover_ = std::make_shared<platform::PopoverController>(content);
    popover_->setPopoverContentSize(size);
    // The delegate call is what empties popover_ when the popover is dismissed without a choice;
    // without it the check at the top would refuse every later popover.
    popover_->setDelegate(std::dynamic_pointer_cast<platform::PopoverControllerDelegate>(shared_from_this()));
    auto parent = button->superview();
    // The button's frame is in its superview's coordinates, so the popover is presented from that
    // view. If presenting fails, popover_ is emptied again, or the next request would be refused.
    if (!parent || !popover_->presentFromRect(button->frame(), *parent, true)) popover_.reset();
}

void ZizivEzereViewController::popoverControllerDidDismissPopover(platform::PopoverController&) {
    popover_.reset();
    setSelectedButton(nullptr, nullptr);
}

// A choice closes the popover and leaves its button chosen.
namespace {

// The member is emptied before the dismissal starts, so code called back from it finds no popover,
// while the local pointer keeps the object alive until the call returns.
void closeAfterChoice(std::shared_ptr<platform::PopoverController>& popover) {
    if (!popover) return;
    auto closing = std::move(popover);
    popover.reset();
    closing->dismissPopoverAnimated(true);
}

} // namespace

void ZizivEzereViewController::flashButtonPressed() {
    if (scenes_ && scenes_->effectScene()) scenes_->effectScene()->dismissDirections();
    showPopoverForViewController("FlashViewController", flashPopoverSize, outlets_.flashButton);
}

void ZizivEzereViewController::flashOptionChosen(int mode) {
    if (auto source = SourceHandler::currentMainSource()) source->setFlashMode(mode);
    // Comes after setFlashMode because the icon is read back from the source: it shows the mode
    // the source reports, not the one asked for.
    setFlashButtonIcon();
    static const char* const texts[] = {"Flash Off", "Flash On", "Auto Flash", "Torch"};
    if (mode >= 0 && mode < 4) showMomentaryText(platform::localized(texts[mode]), choiceTextSize);
    closeAfterChoice(popover_);
}

void ZizivEzereViewController::setFlashButtonIcon() {
    if (!outlets_.flashButton) return;
    auto source = SourceHandler::currentMainSource();
    static const char* const icons[] = {"flash02.png", "flash01.png", "flash03.png", "flash04.png"};
    // With no source the index is 2, flash03.png. The file numbers don't follow the modes: mode 0
    // takes flash02.png and mode 1 flash01.png. A mode outside 0 to 3 leaves the image as it is.
    const int mode = source ? source->flashMode() : 2;
    if (mode >= 0 && mode < 4) outlets_.flashButton->setImage(platform::UIImage::named(icons[mode]));
}

void ZizivEzereViewController::aspectButtonPressed() {
    MainViewControllerInterface::logUIAction("aspect");
    showPopoverForViewController(AspectRatioViewController::storyboardIdentifier, aspectPopoverSize, outlets_.aspectButton);
}

void ZizivEzereViewController::aspectRatioChosen(int setting) {
    // A setting out of range keeps the old value, though the notification is posted and the
    // popover closed all the same. Storing comes first so that observers read the new value.
    if (setting >= 0 && setting <= maxAspectRatioSetting) ::aspectRatioSetting = setting;
    platform::NotificationCenter::defaultCenter().post("aspectRatioChanged");
    closeAfterChoice(popover_);
}

void ZizivEzereViewController::fillViewChosen(bool fill) {
    ::scaleToFillView = fill;
    enableDisableBackground();
    closeAfterChoice(popover_);
}

void ZizivEzereViewController::audioButtonPressed() {
    MainViewControllerInterface::logUIAction("audio");
    showPopoverForViewController(AudioViewController::storyboardIdentifier, {0, AudioViewController::height}, outlets_.audioButton);
}

void ZizivEzereViewController::audioFilterOptionChosen(int filter, const platform::Button& sender) {
    closeAfterChoice(popover_);
    SourceHandler::theHandler()->setAudioFilter(filter);
    showMomentaryText(sender.currentTitle(), voiceTextSize);
}

void ZizivEzereViewController::registerPopoverScenes() {
    auto& storyboard = platform::Storyboard::named("Main");
    // The storyboard is shared by name, so a scene may be registered already; the check keeps it
    // from being registered twice. Popovers are instantiated from these scenes by identifier, so
    // this has to run before the first one is opened.
    if (!storyboard.hasScene(FlashViewController::storyboardIdentifier)) FlashViewController::registerScene();
    if (!storyboard.hasScene(AspectRatioViewController::storyboardIdentifier)) AspectRatioViewController::registerScene();
    if (!storyboard.hasScene(AudioViewController::storyboardIdentifier)) AudioViewController::registerScene();
}
