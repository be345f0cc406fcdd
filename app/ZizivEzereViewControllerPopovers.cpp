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
constexpr platform::Size aspectPopoverSize{150, 246};
constexpr float audioPopoverHeight = 197;

// A column of choices standing for a popover whose real content comes later; each button runs its
// choice with the button.
class ChoiceListViewController : public platform::ViewController, public PopoverContent {
public:
    struct Choice {
        const char* title;
        std::function<void(PopoverChoices&, const platform::Button&)> choose;
    };
    explicit ChoiceListViewController(std::vector<Choice> choices) : choices_(std::move(choices)) {}

    void setMainViewController(std::weak_ptr<PopoverChoices> receiver) override { receiver_ = std::move(receiver); }
    float intrinsicWidth() const override { return 120; }

protected:
    void loadView() override {
        const float rowHeight = 28;
        auto view = std::make_shared<platform::View>(platform::Rect::make(0, 0, 150, rowHeight * float(choices_.size())));
        float y = 0;
        for (std::size_t i = 0; i < choices_.size(); ++i) {
            auto button = std::make_shared<platform::Button>(platform::ButtonType::System,
                                                             platform::Rect::make(0, y, 150, rowHeight));
            button->setTitle(platform::localized(choices_[i].title));
            button->setTintColor(platform::Color::black());
            button->setAutoresizingMask(platform::Autoresizing::FlexibleWidth | platform::Autoresizing::FlexibleHeight |
                                        platform::Autoresizing::FlexibleTopMargin |
                                        platform::Autoresizing::FlexibleBottomMargin);
            std::weak_ptr<ViewController> weak = weak_from_this();
            button->addAction(
                [weak, i](platform::Control& sender) {
                    auto self = std::static_pointer_cast<ChoiceListViewController>(weak.lock());
                    auto receiver = self ? self->receiver_.lock() : nullptr;
                    if (receiver) self->choices_[i].choose(*receiver, static_cast<const platform::Button&>(sender));
                },
                platform::ControlEvent::TouchUpInside);
            view->addSubview(button);
            y += rowHeight;
        }
        setView(view);
    }

private:
    std::vector<Choice> choices_;
    std::weak_ptr<PopoverChoices> receiver_;
};

std::shared_ptr<platform::ViewController> standInAspectChoices() {
    using Choice = ChoiceListViewController::Choice;
    auto aspect = [](int setting) { return [setting](PopoverChoices& c, const platform::Button&) { c.aspectRatioChosen(setting); }; };
    auto fill = [](bool fills) { return [fills](PopoverChoices& c, const platform::Button&) { c.fillViewChosen(fills); }; };
    return std::make_shared<ChoiceListViewController>(std::vector<Choice>{
        {"Match Screen", aspect(0)}, {"Original", aspect(1)}, {"1:1", aspect(2)}, {"4:3", aspect(3)},
        {"16:9", aspect(4)}, {"4x6", aspect(5)}, {"5x7", aspect(6)}, {"8x10", aspect(7)},
        {"Fill View", fill(true)}, {"Fit In View", fill(false)}});
}

std::shared_ptr<platform::ViewController> standInVoiceChoices() {
    using Choice = ChoiceListViewController::Choice;
    auto voice = [](int filter) {
        return [filter](PopoverChoices& c, const platform::Button& sender) { c.audioFilterOptionChosen(filter, sender); };
    };
    return std::make_shared<ChoiceListViewController>(std::vector<Choice>{
        {"Normal", voice(0)}, {"High", voice(1)}, {"Low", voice(2)}, {"Chipmunk", voice(3)},
        {"Evil", voice(4)}, {"Monster", voice(5)}, {"Robot", voice(6)}});
}

} // namespace

// --- short confirmations

void ZizivEzereViewController::showMomentaryText(const std::optional<std::string>& text, float size) {
    const auto& label = outlets_.timerLabel;
    if (!label) return;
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
    if (popover_ || !button) return;
    auto content = platform::Storyboard::named("Main").instantiateViewController(identifier);
    auto* receiver = dynamic_cast<PopoverContent*>(content.get());
    if (!content || !receiver) return;
    setSelectedButton(button, nullptr);
    receiver->setMainViewController(std::dynamic_pointer_cast<PopoverChoices>(shared_from_this()));
    const auto& view = content->view();
    for (const auto& subview : view->subviews())
        if (auto child = std::dynamic_pointer_cast<platform::Button>(subview)) child->setTitleShrinksToFit(true);
    if (size.width == 0) {
        size.width = receiver->intrinsicWidth() + 30;
        view->setFrame(platform::Rect::make(0, 0, size.width, size.height));
    }
    popover_ = std::make_shared<platform::PopoverController>(content);
    popover_->setPopoverContentSize(size);
    popover_->setDelegate(std::dynamic_pointer_cast<platform::PopoverControllerDelegate>(shared_from_this()));
    auto parent = button->superview();
    if (!parent || !popover_->presentFromRect(button->frame(), *parent, true)) popover_.reset();
}

void ZizivEzereViewController::popoverControllerDidDismissPopover(platform::PopoverController&) {
    popover_.reset();
    setSelectedButton(nullptr, nullptr);
}

// A choice closes the popover and leaves its button chosen.
namespace {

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
    setFlashButtonIcon();
    static const char* const texts[] = {"Flash Off", "Flash On", "Auto Flash", "Torch"};
    if (mode >= 0 && mode < 4) showMomentaryText(platform::localized(texts[mode]), choiceTextSize);
    closeAfterChoice(popover_);
}

void ZizivEzereViewController::setFlashButtonIcon() {
    if (!outlets_.flashButton) return;
    auto source = SourceHandler::currentMainSource();
    static const char* const icons[] = {"flash02.png", "flash01.png", "flash03.png", "flash04.png"};
    const int mode = source ? source->flashMode() : 2;
    if (mode >= 0 && mode < 4) outlets_.flashButton->setImage(platform::UIImage::named(icons[mode]));
}

void ZizivEzereViewController::aspectButtonPressed() {
    MainViewControllerInterface::logUIAction("aspect");
    showPopoverForViewController("AspectRatioViewController", aspectPopoverSize, outlets_.aspectButton);
}

void ZizivEzereViewController::aspectRatioChosen(int setting) {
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
    showPopoverForViewController("AudioViewController", {0, audioPopoverHeight}, outlets_.audioButton);
}

void ZizivEzereViewController::audioFilterOptionChosen(int filter, const platform::Button& sender) {
    closeAfterChoice(popover_);
    SourceHandler::theHandler()->setAudioFilter(filter);
    showMomentaryText(sender.currentTitle(), voiceTextSize);
}

// Until the settings screens bring their own, the aspect and voice popovers are lists of their choices.
void ZizivEzereViewController::registerPopoverScenes() {
    auto& storyboard = platform::Storyboard::named("Main");
    if (!storyboard.hasScene(FlashViewController::storyboardIdentifier)) FlashViewController::registerScene();
    if (!storyboard.hasScene("AspectRatioViewController"))
        storyboard.registerScene("AspectRatioViewController", standInAspectChoices);
    if (!storyboard.hasScene("AudioViewController")) storyboard.registerScene("AudioViewController", standInVoiceChoices);
}
