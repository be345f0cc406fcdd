// What the open panels do: the adjustment rows and their slider, the tilt-shift choice, the
// vignette, the self-timer choice and the effect's colours.
#include "app/ZizivEzereViewController.h"

#include "app/MainScenes.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/views/AdjustView.h"
#include "app/views/TimerView.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/GlobalMods.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPickerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"

namespace {

constexpr float rowNameTextSize = 30;

// The order here is the order of the buttons, and a row's index identifies it from then on. The
// optional rows come first and shift the rest: with flags 0x100000 Zoom is row 0, Brightness row
// 1, and there are 13 rows; with no flags Brightness is row 0 of 12.
std::vector<Adjustable> rowsForFlags(std::int32_t flags) {
    using C = ZizivEzereViewController;
    using E = EffectMods;
    using G = GlobalMods;
    std::vector<Adjustable> rows;
    if (flags & C::fadeFlag) rows.emplace_back("Fade", "fader.png", "fader-sel.png", &E::setFade, &E::fade);
    if (flags & C::zoomFlag) rows.emplace_back("Zoom", "zoom.png", &E::setZoom, &E::zoom);
    // The mask 0x30000 covers two bits, and either one is enough to add the row.
    if (flags & C::speedFlags) rows.emplace_back("Speed", "rabbit.png", &E::setSpeedAdjust, &E::speedAdjust);
    rows.emplace_back("Brightness", "brightness.png", &E::setBrightness, &E::brightness);
    rows.emplace_back("Contrast", "contrast.png", &E::setContrast, &E::contrast);
    rows.emplace_back("Exposure", "exposure.png", &E::setExposure, &E::exposure);
    rows.emplace_back("Saturation", "sat02.png", "sat-sel.png", &E::setSaturation, &E::saturation);
    rows.emplace_back("Rotation", "rotatesmall.png", &G::setRotation, &G::rotation);
    // Rows given a single function have no value to slide; choosing one applies its change at
    // once.
    rows.emplace_back("Flip Horizontal", "fliphoriz.png", &G::changeFlipHorizontal);
    rows.emplace_back("Flip Vertical", "flipvert.png", &G::changeFlipVertical);
    rows.emplace_back("Rotate 90°", "rotate90.png", &G::changeLargeRotation);
    rows.emplace_back("Temperature", "temperature.png", &E::setTemperature, &E::temperature);
    rows.emplace_back("Hue", "hue.png", "hue-sel.png", &E::setHue, &E::hue);
    rows.emplace_back("Highlight", "highlight.png", &E::setHighlight, &E::highlight);
    rows.emplace_back("Shadow", "shadow.png", &E::setShadow, &E::shadow);
    return rows;
}

} // namespace

// --- the adjustment rows

void ZizivEzereViewController::setupAdjustView() {
    // Without scenes the flags are 0, which leaves just the fixed rows.
    adjustables_ = rowsForFlags(scenes_ ? scenes_->effectFlags() : 0);
    // The old index and button belong to the list being replaced, so both are dropped. Kept, they
    // could highlight or adjust a different row.
    currentAdjustable_ = -1;
    currentAdjustmentButton_.reset();
    std::vector<std::shared_ptr<platform::Button>> buttons;
    // The panel is given the buttons, and their actions refer back to it. A strong pointer in the
    // action could form a cycle that keeps both alive.
    std::weak_ptr<AdjustView> panel = outlets_.adjustView;
    for (const Adjustable& row : adjustables_) {
        auto button = std::make_shared<platform::Button>(row.custom() ? platform::ButtonType::Custom
                                                                      : platform::ButtonType::System);
        const std::string name = platform::localized(row.name());
        button->setAccessibilityLabel(name);
        if (auto icon = platform::UIImage::named(row.iconName())) button->setImage(icon);
        else button->setTitle(name.substr(0, 1));
        // Compares the untranslated name, so it works in any language, but the text must match the
        // one in rowsForFlags(). The state is fixed when the button is built, so it reflects
        // whether recording was on at that moment.
        if (row.name() == "Rotate 90°") button->setEnabled(!recording());
        button->addAction(
            [panel](platform::Control& sender) {
                if (auto view = panel.lock()) view->defaultAction(static_cast<platform::Button&>(sender));
            },
            platform::ControlEvent::TouchUpInside);
        buttons.push_back(std::move(button));
    }
    // Handed over in the same order as adjustables_, because adjustViewDidSelectButtonWithIndex()
    // uses one index for both lists.
    outlets_.adjustView->setSortedButtons(std::move(buttons));
    outlets_.adjustView->adjustButtonSettings();
    outlets_.adjustView->layoutIfNeeded();
}

void ZizivEzereViewController::highlightAdjustmentButton(bool highlighted) {
    // Does nothing when no row is chosen, which is the state setupAdjustView() leaves.
    if (!currentAdjustmentButton_ || currentAdjustable_ < 0 || currentAdjustable_ >= int(adjustables_.size())) return;
    const Adjustable& row = adjustables_[std::size_t(currentAdjustable_)];
    // Custom rows show their state by swapping the picture, and keep the normal one if they have
    // no selected icon. The others use the common bar button style.
    if (row.custom()) {
        const std::string& icon = highlighted && row.selectedIconName() ? *row.selectedIconName() : row.iconName();
        currentAdjustmentButton_->setImage(platform::UIImage::named(icon));
    } else {
        BaseBarView::setButton(*currentAdjustmentButton_, highlighted);
    }
}

void ZizivEzereViewController::adjustViewDidSelectButtonWithIndex(int index) {
    const auto& panelButtons = outlets_.adjustView->sortedButtons();
    // Rows and buttons are separate lists, so the index has to fit both.
    if (index < 0 || index >= int(adjustables_.size()) || index >= int(panelButtons.size())) return;
    // Must come before the index and button change, since the highlight is applied to whatever
    // they currently name.
    highlightAdjustmentButton(false);
    currentAdjustable_ = index;
    currentAdjustmentButton_ = panelButtons[std::size_t(index)];
    highlightAdjustmentButton(true);
    const Adjustable& row = adjustables_[std::size_t(index)];
    showMomentaryText(platform::localized(row.name()), rowNameTextSize);
    auto effect = effectMods();
    auto global = SourceHandler::theHandler()->globalMods();
    if (row.hasValue()) {
        setSliderViewHidden(false, true);
        // A row that cannot supply a value leaves the slider where it was.
        if (auto value = row.value(effect.get(), global.get())) outlets_.slider->setValue(*value);
    } else {
        setSliderViewHidden(true, true);
        // Runs on each press, so choosing the same row again applies the change again.
        row.change(global.get());
    }
}

void ZizivEzereViewController::adjustSliderChanged() {
    const float value = outlets_.slider->value();
    auto effect = effectMods();
    // The adjustments and the blur panel share one slider. While the blur panel is open it takes
    // every movement, even if an adjustment row is still chosen, and even when there is no effect
    // to receive it.
    if (!blurViewHidden_) {
        if (effect) effect->setBlurValue(value);
        return;
    }
    // With no row chosen the movement is ignored.
    if (currentAdjustable_ < 0 || currentAdjustable_ >= int(adjustables_.size())) return;
    auto global = SourceHandler::theHandler()->globalMods();
    adjustables_[std::size_t(currentAdjustable_)].setValue(effect.get(), global.get(), value);
}

void ZizivEzereViewController::vignetteSliderChanged() {
    if (auto effect = effectMods()) effect->setVignetteValue(outlets_.vignetteSlider->value());
}

void ZizivEzereViewController::blurViewButtonPressed(const platform::Button& sender) {
    // The button's position in the panel is the blur type itself, so reordering the buttons
    // changes what they select. A button that is not in the panel gives a negative index and is
    // ignored.
    const int type = outlets_.blurView->indexOfButton(sender);
    if (type < 0) return;
    outlets_.blurView->setSelectedButton(blurButtons_[std::size_t(type)]);
    if (auto effect = effectMods()) effect->setBlurType(type);
    // Read after the type is set, so the slider shows what the effect reports with the new type in
    // place.
    if (auto effect = effectMods()) outlets_.slider->setValue(effect->blurValue());
    // Type 0 has no amount to set: choosing button 0 hides the slider, choosing button 2 shows it.
    setSliderViewHidden(type == 0, true);
}

// --- the self-timer

void ZizivEzereViewController::timerViewDidSelectButtonWithNumber(int seconds) {
    ::selfTimerDuration = seconds;
    // The process-wide value serves this run and the stored one lets the choice be read again
    // later. Both are written before the text and the shutter button are brought up to date.
    platform::UserDefaults::standard().setInteger("selfTimerDuration", seconds);
    showSelfTimerDuration();
    setShutterButton();
}

void ZizivEzereViewController::showSelfTimerDuration() {
    const int seconds = ::selfTimerDuration;
    // A choice of 10 shows "10" in large type. Zero means no timer and shows words, which need the
    // smaller size.
    if (seconds > 0) showMomentaryText(std::to_string(seconds), 124);
    else showMomentaryText(platform::localized("Timer Off"), 40);
}

// --- colours

void ZizivEzereViewController::colorChoiceButtonPressed() {
    MainViewControllerInterface::logUIAction("colorChoice");
    // With the picker already open, a second press must not reset currentColor_ to the first
    // colour.
    if (!colorPickerViewHidden_) return;
    currentColor_ = 0;
    // The two colour buttons are useful only when there is something to choose between, so with
    // one colour, or without scenes, both are hidden.
    const bool two = scenes_ && scenes_->colorChoicesAvailable() >= 2;
    outlets_.color1Button->setHidden(!two);
    outlets_.color2Button->setHidden(!two);
    BaseBarView::setButton(*outlets_.color1Button, true);
    BaseBarView::setButton(*outlets_.color2Button, false);
    setColorPickerViewHidden(false, true);
}

void ZizivEzereViewController::color1ButtonPressed() {
    BaseBarView::setButton(*outlets_.color1Button, true);
    BaseBarView::setButton(*outlets_.color2Button, false);
    // Colours count from 0, so the first button stands for index 0 and the second for index 1. The
    // same index is used to fetch the colour shown in the picker; without scenes the picker keeps
    // its present colour.
    currentColor_ = 0;
    if (scenes_) outlets_.colorPickerView->setColor(scenes_->getColorForIndex(0));
}

void ZizivEzereViewController::color2ButtonPressed() {
    BaseBarView::setButton(*outlets_.color2Button, true);
    BaseBarView::setButton(*outlets_.color1Button, false);
    currentColor_ = 1;
    if (scenes_) outlets_.colorPickerView->setColor(scenes_->getColorForIndex(1));
}

// Unlike colorChoiceButtonPressed(), this keeps the current colour and the state of the two colour
// buttons.
void ZizivEzereViewController::colorSelectButtonPressed() { setColorPickerViewHidden(false, true); }
