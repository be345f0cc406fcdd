// Which tool is chosen, the tools' panels, the category menus, the expanding and contracting of the
// bars, and what the effect scene asks of them.
#include "app/ZizivEzereViewController.h"

#include <numbers>

#include "app/GLHostView.h"
#include "app/HelpViewInterface.h"
#include "app/MainScenes.h"
#include "app/MenuViewInterface.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/views/AdjustView.h"
#include "app/views/ViewRotation.h"
#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"

namespace {

// items and images run in parallel: entry n of one belongs to entry n of the other, so both lists
// need the same length.
struct CategoryMenu {
    const char* title;
    std::vector<const char*> items;
    std::vector<const char*> images;
};

// The menu is built from the list in this order and reports a choice by index, which setMenuGroup
// receives, so inserting or reordering entries changes which group a choice opens.
const CategoryMenu backgroundCategories{
    "Backgrounds",
    {"Colors", "Gradients", "Images", "Effects", "Custom"},
    {"backgroundcolor.png", "backgroundgradient.png", "backgroundimage.png", "backgroundeffect.png", "Add Image-100.png"}};

const CategoryMenu stickerCategories{
    "Stickers",
    {"Wigs", "Moustaches/Beards", "Facial Features", "Glasses", "Hats", "Effects", "Other", "Custom"},
    {"stickers-hair.png", "stickers-beards.png", "stickers-mouth.png", "stickers-glasses.png", "stickers-hats.png",
     "backgroundeffect.png", "stickers-other.png", "Add Image-100.png"}};

constexpr float momentaryToolTextSize = 30;

} // namespace

// --- choosing a tool

void ZizivEzereViewController::setSelectedButton(const std::shared_ptr<platform::Button>& button, ToolBlock block) {
    if (button) stopTutorial();
    auto old = selectedButton_.lock();
    // Choosing the chosen button again changes nothing: the new block is dropped and the panel
    // stays open.
    if (button && button == old) return;
    if (!button && !old) return;
    if (old) {
        BaseBarView::setButton(*old, false);
        // The old block may choose again (a menu closing): it runs with the selection already gone.
        selectedButton_.reset();
        // If the block itself deselects, that inner call finds neither a new nor an old button and
        // returns, so the two don't call each other for ever.
        if (selectedButtonBlock_) selectedButtonBlock_(false);
    }
    selectedButton_ = button;
    // The old block stays stored, but it is called only while a button is selected, and each new
    // selection replaces it first.
    if (!button) return;
    BaseBarView::setButton(*button, true);
    // A null block, as the popovers pass, marks the button without opening a tool and also clears
    // the block of the last one.
    selectedButtonBlock_ = std::move(block);
    if (selectedButtonBlock_) selectedButtonBlock_(true);
}

// Turns a tool method into a block. The block is stored in the controller, so it holds the
// controller weakly; a strong pointer would keep the controller alive through its own member.
ZizivEzereViewController::ToolBlock ZizivEzereViewController::blockFor(void (ZizivEzereViewController::*tool)(bool)) {
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    return [weakSelf, tool](bool shown) {
        if (auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock())) (self.get()->*tool)(shown);
    };
}

void ZizivEzereViewController::adjustTool(bool shown) {
    setAdjustViewHidden(!shown, true);
    hideTopViews(!shown);
}

void ZizivEzereViewController::vignetteTool(bool shown) {
    setVignetteSliderViewHidden(!shown);
    hideTopViews(!shown);
}

void ZizivEzereViewController::timerTool(bool shown) { setTimerViewHidden(!shown, true); }

void ZizivEzereViewController::blurTool(bool shown) {
    setBlurViewHidden(!shown, true);
    auto mods = effectMods();
    // The slider shows only if the tool is open and a blur type other than 0 is set; with no mods
    // it stays hidden.
    setSliderViewHidden(!(shown && mods && mods->blurType() != 0), true);
    hideTopViews(!shown);
}

void ZizivEzereViewController::backgroundTool(bool shown) {
    // The footer makes room while the tool is open and comes back when it closes. Deselecting
    // therefore shows the footer, which expandOrContract has to allow for.
    setFooterViewHidden(shown, true);
    if (shown) {
        openCategoryMenu(false);
        return;
    }
    // The tool may be at either of its two stages, the list of categories or the menu of one
    // category, so both are closed.
    closeCategoryMenu();
    setBackgroundMenuHidden(true);
}

void ZizivEzereViewController::stickerTool(bool shown) {
    setFooterViewHidden(shown, true);
    if (shown) {
        openCategoryMenu(true);
        return;
    }
    closeCategoryMenu();
    setStickerMenuHidden(true);
}

void ZizivEzereViewController::frameTool(bool shown) {
    setFrameMenuHidden(!shown);
    setFooterViewHidden(shown, true);
}

void ZizivEzereViewController::embedTool(bool shown) {
    setEmbeddedMenuHidden(!shown);
    setFooterViewHidden(shown, true);
}

void ZizivEzereViewController::adjustButtonPressed() {
    MainViewControllerInterface::logUIAction("adjust");
    setSelectedButton(outlets_.adjustButton, blockFor(&ZizivEzereViewController::adjustTool));
}

void ZizivEzereViewController::vignetteButtonPressed() {
    MainViewControllerInterface::logUIAction("vignette");
    showMomentaryText(platform::localized("Vignette"), momentaryToolTextSize);
    setSelectedButton(outlets_.vignetteButton, blockFor(&ZizivEzereViewController::vignetteTool));
}

void ZizivEzereViewController::timerButtonPressed() {
    MainViewControllerInterface::logUIAction("timer");
    auto source = SourceHandler::currentMainSource();
    if (source && source->isCamera()) {
        setSelectedButton(outlets_.timerButton, blockFor(&ZizivEzereViewController::timerTool));
        return;
    }
    // With a picture or a movie shown, the same button goes back to the live camera.
    stopAnimation();
    // Animation is stopped around the change of source, and the buttons are set afterwards, once
    // the camera has been asked for.
    SourceHandler::theHandler()->useCamera();
    startAnimation();
    enableDisableButtons();
}

void ZizivEzereViewController::blurButtonPressed() {
    MainViewControllerInterface::logUIAction("blur");
    showMomentaryText(platform::localized("Select Tilt Shift"), momentaryToolTextSize);
    auto mods = effectMods();
    const int type = mods ? mods->blurType() : 0;
    // The type is the index into blurButtons_; one without a button leaves the marked choice as it
    // was.
    if (type >= 0 && type < int(blurButtons_.size())) outlets_.blurView->setSelectedButton(blurButtons_[std::size_t(type)]);
    setSelectedButton(outlets_.blurButton, blockFor(&ZizivEzereViewController::blurTool));
}

void ZizivEzereViewController::backgroundButtonPressed() {
    MainViewControllerInterface::logUIAction("background");
    // Pressed while its menu shows, it chooses nothing, which closes the menu.
    if (backgroundMenuHidden_) setSelectedButton(outlets_.backgroundButton, blockFor(&ZizivEzereViewController::backgroundTool));
    else setSelectedButton(nullptr, nullptr);
}

void ZizivEzereViewController::stickerButtonPressed() {
    MainViewControllerInterface::logUIAction("sticker");
    if (stickerMenuHidden_) {
        setSelectedButton(outlets_.stickerButton, blockFor(&ZizivEzereViewController::stickerTool));
        return;
    }
    setSelectedButton(nullptr, nullptr);
    // stickerSelected opens this menu without selecting the button. The call above then has no
    // sticker block to run, so the menu is hidden here as well.
    setStickerMenuHidden(true);
}

void ZizivEzereViewController::frameButtonPressed() {
    MainViewControllerInterface::logUIAction("frames");
    showMomentaryText(platform::localized("Frames"), momentaryToolTextSize);
    if (frameMenuHidden_) setSelectedButton(outlets_.frameButton, blockFor(&ZizivEzereViewController::frameTool));
    else setSelectedButton(nullptr, nullptr);
}

void ZizivEzereViewController::embedButtonPressed() {
    MainViewControllerInterface::logUIAction("embed");
    showMomentaryText(platform::localized("Layered Effects"), momentaryToolTextSize);
    if (embeddedMenuHidden_) setSelectedButton(outlets_.embeddedButton, blockFor(&ZizivEzereViewController::embedTool));
    else setSelectedButton(nullptr, nullptr);
}

// --- the category menus

void ZizivEzereViewController::openCategoryMenu(bool stickers) {
    closeCategoryMenu();
    auto menu = MenuViewInterface::make();
    auto view = menu ? menu->view() : nullptr;
    // On failure menuView_ stays empty, so closeCategoryMenu has nothing to dismiss.
    if (!view || !outlets_.glHost) return;
    view->setFrame(safeRectWithToolbar(true));
    outlets_.glHost->addSubview(view);
    menuView_ = menu;
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    menu->setSelectionBlock([weakSelf, stickers](int index) {
        auto self = std::dynamic_pointer_cast<ZizivEzereViewController>(weakSelf.lock());
        if (!self) return;
        if (self->scenes_) self->scenes_->setMenuGroup(index);
        // Emptied before the deselection below, which runs the tool's block and through it
        // closeCategoryMenu: that finds no menu and doesn't dismiss this one a second time.
        self->menuView_.reset();
        // An index of -1 means no category was chosen: deselecting closes the tool and brings the
        // footer back. With 2, for example, the tool stays selected and the menu of that category
        // opens.
        if (index == -1) self->setSelectedButton(nullptr, nullptr);
        else if (stickers) self->setStickerMenuHidden(false);
        else self->setBackgroundMenuHidden(false);
    });
    const CategoryMenu& table = stickers ? stickerCategories : backgroundCategories;
    std::vector<std::string> items, images;
    for (const char* item : table.items) items.push_back(platform::localized(item));
    for (const char* image : table.images) images.push_back(image);
    menu->buildMenuWithTitle(platform::localized(table.title), items, images);
}

void ZizivEzereViewController::closeCategoryMenu() {
    if (!menuView_) return;
    // Emptied before dismiss, so that a callback during it finds no menu to close.
    auto menu = std::move(menuView_);
    menuView_.reset();
    menu->dismiss();
}

// --- expanding and contracting

void ZizivEzereViewController::expandButtonPressed() {
    ::stateRestored = true;
    if (scenes_ && scenes_->effectScene()) scenes_->effectScene()->dismissDirections();
    stopTutorial();
    expandOrContract(headerViewHidden_);
}

void ZizivEzereViewController::expandOrContract(bool expand) {
    // Expanded means that the header is shown. A request for the state already reached returns
    // here, so callers needn't check first.
    if (headerViewHidden_ != expand) return;
    if (expand) {
        setHeaderViewHidden(false, true);
        setFooterViewHidden(false, true);
        setMultiMenuHidden(true);
    } else {
        // Deselecting has to come before the footer is hidden: closing a tool such as frames calls
        // setFooterViewHidden with false, which would otherwise bring the footer back.
        setSelectedButton(nullptr, nullptr);
        setHeaderViewHidden(true, true);
        setFooterViewHidden(true, true);
        if (!blurViewHidden_) setBlurViewHidden(true, true);
        if (!vignetteSliderViewHidden_) setVignetteSliderViewHidden(true);
        setMultiMenuHidden(false);
        setFrameMenuHidden(true);
        setEmbeddedMenuHidden(true);
        setBackgroundMenuHidden(true);
        setStickerMenuHidden(true);
    }
    performRotationWithAngle(expandButtonAngleForExpand(expand, statusBarOrientation_), {outlets_.expandButton}, true);
    if (expand && Favorite::favorites().empty() && !recording() && helpView_) helpView_->setTimerForExpandedTutorial();
}

float ZizivEzereViewController::expandButtonAngleForExpand(bool expand, int orientation) {
    float angle = expand ? std::numbers::pi_v<float> : 0.0f;
    // In portrait the button stands at 0 contracted and at pi expanded; in landscape a quarter
    // turn is taken off, giving -pi/2 and pi/2.
    if (orientation == 3 || orientation == 4) angle -= std::numbers::pi_v<float> / 2;
    return angle;
}

// --- what the effect scene asks

bool ZizivEzereViewController::tapsWillDismissUI() const {
    // While the tilt-shift choice is open, taps don't count as dismissing, whatever else is shown.
    if (!blurViewHidden_) return false;
    return !(colorPickerViewHidden_ && headerViewHidden_ && footerViewHidden_);
}

void ZizivEzereViewController::dismissUI() {
    setSelectedButton(nullptr, nullptr);
    if (!colorPickerViewHidden_) {
        // The picker stands in for the main bar and the flash and camera view, so hiding it has to
        // show both again.
        setColorPickerViewHidden(true, true);
        setMainBarViewHidden(false, true);
        setFlashAndCamViewHidden(false, true);
    }
    expandOrContract(false);
}

void ZizivEzereViewController::stickerSelected() {
    if (colorPickerViewHidden_) return;
    setColorPickerViewHidden(true, true);
    setMainBarViewHidden(false, true);
    // Expanding shows the footer, so it is hidden again afterwards to leave its place to the
    // sticker menu. The order matters.
    expandOrContract(true);
    setFooterViewHidden(true, true);
    setStickerMenuHidden(false);
    stopTutorial();
}

void ZizivEzereViewController::transitionToEffectAnimated(bool animated) {
    setPageControlViewHidden(true, animated);
    if (!colorPickerViewHidden_) {
        setColorPickerViewHidden(true, animated);
        setMainBarViewHidden(false, animated);
        setFlashAndCamViewHidden(false, animated);
    }
    outlets_.menuButton->setEnabled(true);
    enableDisableButtons();
    // Does nothing if the bars are already contracted. Otherwise it animates, even when the
    // transition itself is not animated.
    expandOrContract(false);
    if (!::stateRestored && Favorite::favorites().empty() && !recording() && helpView_)
        helpView_->setTimerForContractedTutorial();
}
