// The effect scene's layer strips: a second effect, frames, backgrounds and sticker kinds.
#include "app/scenes/EffectScene.h"

#include "app/ZizivEzereView.h"
#include "app/scenes/DirectionsLabel.h"
#include "app/scenes/FastSwitchItem.h"
#include "app/scenes/PreviewMenu.h"
#include "capture/sources/CameraAlertPresenter.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/PreviewItem.h"
#include "engine/layers/Background.h"
#include "engine/layers/Frame.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/TextureFile.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/UsageLog.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// The four layer strips share one path: a setter calls setMenuHidden, which on a change from
// hidden to shown lets openMenu refill, connect and place the items. An item carries just an index
// into a global list, and drawItem and itemSelected tell the strips apart by address before
// looking that index up again. A choice ends in frame_, in the adjustments or, for a sticker, in a
// fly-in handed over under the scene's lock. Deleting a user's item has to keep the remaining
// indices in step with the shortened list.
constexpr const char* colorChoiceNotification = "enableDisableColorChoice";

template <class T>
std::shared_ptr<T> entryAt(const std::vector<std::shared_ptr<T>>& list, int index) {
    // An index outside the list gives nullptr, which the background and sticker strips take as the
    // add item. In a list of 12, index 11 is the last entry and 12 means add.
    return index >= 0 && index < int(list.size()) ? list[std::size_t(index)] : nullptr;
}

std::vector<std::shared_ptr<PreviewItem>> itemsForRange(int low, int high) {
    std::vector<std::shared_ptr<PreviewItem>> items;
    // The range is half open: 3 to 6 makes items 3, 4 and 5, and equal bounds make an empty strip.
    for (int i = low; i < high; ++i) items.push_back(std::make_shared<PreviewItem>(i));
    return items;
}

} // namespace

void EffectScene::openMenu(PreviewMenu& menu, const char* event) {
    platform::UsageLog::shared().logEvent(
        event, {{"event_category", "ui_action"}, {"label", effect_ ? effect_->description() : "nil"}});
    // The items are made first because layOutMenu places those the strip holds at that moment.
    if (&menu == embeddedMenu_.get()) createEmbeddedMenuItems();
    else if (&menu == frameMenu_.get()) createFrameMenuItems();
    else if (&menu == backgroundMenu_.get()) createBackgroundMenuItems();
    else if (&menu == stickerMenu_.get()) createStickerMenuItems();
    menu.setDelegate(std::static_pointer_cast<PreviewMenuDelegate>(self_.lock()));
    menu.setT(t());
    layOutMenu(menu);
    if (directionsLabel_) directionsLabel_->setUIHidden(true);
}

void EffectScene::layOutMenu(PreviewMenu& menu) {
    if (auto glView = view()) menu.positionUIInRect(platform::Rect::make(0, 0, glView->bounds().width(), glView->bounds().height()), false);
}

// `state` is the scene's own flag for this strip. Only a change from hidden to shown opens the
// strip, so showing it twice neither refills it nor logs again. Opening comes before unhiding, so
// the strip appears already filled. The flag changes even when the strip doesn't exist.
void EffectScene::setMenuHidden(const std::shared_ptr<PreviewMenu>& menu, bool& state, bool hidden, const char* event) {
    if (!hidden && state && menu) openMenu(*menu, event);
    state = hidden;
    if (menu) menu->setUIHidden(hidden);
}

void EffectScene::setEmbeddedMenuHidden(bool hidden) {
    setMenuHidden(embeddedMenu_, embeddedMenuHidden_, hidden, "embeddedButtonPressed");
}

void EffectScene::setFrameMenuHidden(bool hidden) { setMenuHidden(frameMenu_, frameMenuHidden_, hidden, "frameButtonPressed"); }

void EffectScene::setBackgroundMenuHidden(bool hidden) {
    setMenuHidden(backgroundMenu_, backgroundMenuHidden_, hidden, "backgroundButtonPressed");
}

void EffectScene::setStickerMenuHidden(bool hidden) {
    setMenuHidden(stickerMenu_, stickerMenuHidden_, hidden, "stickerButtonPressed");
}

// On a high-density screen only effects that draw at its density are offered.
void EffectScene::createEmbeddedMenuItems() {
    if (!embeddedMenu_) return;
    const bool retina = platform::Screen::main().scale() >= 2;
    std::vector<std::shared_ptr<PreviewItem>> items;
    const auto effects = Effect::effects();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const auto& entry = effects[i];
        // Compatibility is asked of the shown effect's real effect; with no effect shown the strip
        // stays empty.
        if (!entry || !effect_ || !effect_->realEffect().isCompatibleWith(*entry)) continue;
        if (retina && !entry->useRetina()) continue;
        // The item keeps the effect's place in the full list, not its rank among those offered: if
        // effects 0, 3 and 7 pass, the indices are 0, 3 and 7.
        items.push_back(std::make_shared<PreviewItem>(std::int32_t(i)));
    }
    embeddedMenu_->setItems(std::move(items));
}

void EffectScene::createFrameMenuItems() {
    if (frameMenu_) frameMenu_->setItems(itemsForRange(0, int(Frame::frameList().size())));
}

void EffectScene::createBackgroundMenuItems() {
    int low = 0, high = 0;
    // The background and sticker strips share menuGroup_, so it must be set before either opens; a
    // later change shows at the next refill.
    Background::getRangeForGroup(menuGroup_, low, high);
    if (backgroundMenu_) backgroundMenu_->setItems(itemsForRange(low, high));
}

void EffectScene::createStickerMenuItems() {
    int low = 0, high = 0;
    StickerClass::getRangeForGroup(menuGroup_, low, high);
    if (stickerMenu_) stickerMenu_->setItems(itemsForRange(low, high));
}

void EffectScene::hideEmbeddedMenu() {
    setEmbeddedMenuHidden(true);
    setMultiMenuHidden(false);
}

void EffectScene::hideFrameMenu() {
    setFrameMenuHidden(true);
    setMultiMenuHidden(false);
}

void EffectScene::hideBackgroundMenu() {
    setBackgroundMenuHidden(true);
    setMultiMenuHidden(false);
}

// The strip has hidden itself; this brings the scene's flag into line and shows the multi menu
// again. Strips other than these three change nothing here.
void EffectScene::itemsHiddenForMenu(PreviewMenuInterface& menu) {
    if (&menu == embeddedMenu_.get()) hideEmbeddedMenu();
    else if (&menu == frameMenu_.get()) hideFrameMenu();
    else if (&menu == backgroundMenu_.get()) hideBackgroundMenu();
}

bool EffectScene::backgroundButtonEnabled() const {
    if (!effect_) return false;
    const bool fill = MainViewControllerInterface::current()->scaleToFillView();
    // An unfilled view is enough unless the effect is marked neverScaleToFillView. In the
    // remaining cases the effect must take a background itself: with the view filled, flags
    // 0x10004 enable the button and 0x4 do not.
    if (!fill && !effect_->neverScaleToFillView()) return true;
    return (effectFlags() & takesBackgroundFlag) != 0;
}

void EffectScene::updateButtonFrames() {
    auto glView = view();
    auto host = host_;
    const auto frameIn = [&](const std::shared_ptr<platform::View>& button) {
        if (!button || !host) return platform::Rect{};
        auto parent = button->superview();
        // A button's frame is relative to its parent, so it is converted to the host's
        // coordinates. A button without a parent gives its frame unchanged, and a missing button
        // or host gives an empty rectangle.
        return parent ? parent->convertRectToView(button->frame(), host.get()) : button->frame();
    };
    embeddedButtonFrame_ = frameIn(embeddedButton_);
    frameButtonFrame_ = frameIn(frameButton_);
}

// --- drawing the items (render queue, the viewport set to the item)

std::shared_ptr<Background> EffectScene::currentBackground() const {
    return effectMods_ ? effectMods_->background() : nullptr;
}

// Gives a layer the item's size while its full size stays that of the view, so it must run before
// the layer draws. The values are not put back, so drawing the same object elsewhere needs its own
// set-up.
void EffectScene::setupLikeAnEffect(Effect& effect, platform::Size size, bool backgroundMenu) const {
    auto glView = view();
    effect.setSize(size);
    effect.setStableSize(size);
    if (glView) {
        effect.setFullSize(glView->bounds().size);
        effect.setScaleFactor(glView->contentScaleFactor());
        effect.setStableScaleFactor(glView->contentScaleFactor());
    }
    effect.setFullScreen(false);
    effect.setBackgroundMenu(backgroundMenu);
}

void EffectScene::drawAddItem(platform::Size size) {
    auto glView = view();
    // Loaded at the first draw of an add item and kept for later ones.
    if (!addImageTexture_) addImageTexture_ = TextureFile::cachedTextureFile(addImageFile);
    if (glView && addImageTexture_) glView->drawTexture(*addImageTexture_, size, {size.width / 2, size.height / 2}, size.width);
}

void EffectScene::drawFrameItem(PreviewItem& item, platform::Size size) {
    auto chosen = entryAt(Frame::frameList(), item.index());
    if (!chosen || chosen == frame_) return;
    // The list's first effect is drawn underneath so that the frame has a picture to surround. The
    // frame in use was left blank above.
    if (auto plain = entryAt(Effect::effects(), 0)) {
        setupLikeAnEffect(*plain, size, false);
        plain->draw();
    }
    setupLikeAnEffect(*chosen, size, false);
    chosen->draw();
    chosen->drawLabel();
}

void EffectScene::drawStickerItem(PreviewItem& item, platform::Size size) {
    auto kind = entryAt(StickerClass::stickerClasses(), item.index());
    if (!kind) {
        item.setHasCloseBox(false);
        drawAddItem(size);
        return;
    }
    // The kind chooses a black or white ground, which must be drawn before the icon or it would
    // cover it.
    if (auto under = kind->blackBackground() ? Background::blackBackground() : Background::whiteBackground()) {
        setupLikeAnEffect(*under, size, false);
        under->draw();
    }
    if (auto glView = view()) kind->drawIconInView(*glView, size.width, size.height, t());
    item.setHasCloseBox(kind->userDefined());
}

void EffectScene::drawBackgroundItem(PreviewItem& item, platform::Size size) {
    auto background = entryAt(Background::backgrounds(), item.index());
    if (!background) {
        item.setHasCloseBox(false);
        drawAddItem(size);
        return;
    }
    const bool current = background == currentBackground();
    // The background in use gets no close box and is left blank, so its item offers no deletion.
    item.setHasCloseBox(background->userDefined() && !current);
    if (current) return;
    setupLikeAnEffect(*background, size, true);
    background->advanceTime(dt(), timeFrame_);
    background->draw();
}

void EffectScene::drawEmbeddedItem(PreviewItem& item, platform::Size size) {
    auto entry = entryAt(Effect::effects(), item.index());
    // The shown effect may wrap a real effect, so both are compared with the entry. These and the
    // present second effect stay blank.
    if (!entry || entry == effect_ || (effect_ && entry.get() == &effect_->realEffect())) return;
    if (effectMods_ && entry == effectMods_->secondEffect()) return;
    setupLikeAnEffect(*entry, size, false);
    entry->draw();
    entry->drawLabel();
}

void EffectScene::drawItem(PreviewItem& item, platform::Size size, PreviewMenuInterface& menu) {
    if (&menu == frameMenu_.get()) drawFrameItem(item, size);
    else if (&menu == stickerMenu_.get()) drawStickerItem(item, size);
    else if (&menu == backgroundMenu_.get()) drawBackgroundItem(item, size);
    else if (&menu == embeddedMenu_.get()) drawEmbeddedItem(item, size);
    else if (&menu == fastSwitchMenu_.get()) drawFastSwitchItem(item, size);
}

// --- choosing and closing (main thread)

void EffectScene::itemSelected(PreviewItem& item, PreviewMenuInterface& menu) {
    const int index = item.index();
    if (&menu == frameMenu_.get()) {
        if (auto chosen = entryAt(Frame::frameList(), index)) frame_ = chosen;
    } else if (&menu == backgroundMenu_.get()) {
        if (auto background = entryAt(Background::backgrounds(), index)) {
            if (effectMods_) effectMods_->setBackground(background);
            // Posted after the change, so a listener that asks colorChoicesAvailable already finds
            // the new background.
            platform::NotificationCenter::defaultCenter().post(colorChoiceNotification);
        } else {
            addUserBackground();
        }
    } else if (&menu == stickerMenu_.get()) {
        // A start time other than zero means a sticker is still flying in, and further taps, the
        // add item's included, are ignored until it ends.
        if (stickerAnimationStartTime_ != 0) return;
        auto kind = entryAt(StickerClass::stickerClasses(), index);
        if (!kind) {
            addUserStickerClass();
            return;
        }
        // Both rectangles are worked out before the lock is taken, which keeps the calls to the
        // strip and the kind outside it.
        const platform::Rect start = stickerMenu_->positionOfItem(item);
        const platform::Rect end = initialRectOfStickerForClass(*kind);
        std::lock_guard lock(sceneLock_);
        stickerClassBeingAdded_ = kind;
        stickerStartRect_ = start;
        stickerEndRect_ = end;
        // Set last, because a nonzero time is what marks the fly-in as running; the kind and
        // rectangles must be in place by then.
        stickerAnimationStartTime_ = t();
    } else if (&menu == embeddedMenu_.get()) {
        auto entry = entryAt(Effect::effects(), index);
        if (!entry || !effectMods_ || entry == effectMods_->secondEffect()) return;
        // Index 0 stands for no second effect. With effect 5 underneath, choosing 0 removes it,
        // while choosing 5 again returned early above.
        effectMods_->setSecondEffect(index == 0 ? nullptr : entry);
    } else if (&menu == fastSwitchMenu_.get()) {
        selectFastSwitchItem(item);
    }
}

void EffectScene::itemClosed(PreviewItem& item, PreviewMenuInterface& menu) {
    const bool backgrounds = &menu == backgroundMenu_.get();
    if (!backgrounds && &menu != stickerMenu_.get()) return;
    auto strip = backgrounds ? backgroundMenu_ : stickerMenu_;
    // The delegate call gives a plain reference, but the confirmation needs a shared pointer it
    // can hold weakly, so the strip's items are searched for the same address.
    for (const auto& held : strip->items())
        if (held.get() == &item) confirmDeletion(strip, held, backgrounds);
}

void EffectScene::confirmDeletion(const std::shared_ptr<PreviewMenu>& menu, const std::shared_ptr<PreviewItem>& item,
                                  bool backgrounds) {
    // The alert can outlast all three objects. Weak pointers keep it from prolonging their lives
    // and let a late answer find them gone.
    std::weak_ptr<EffectScene> weak = self_;
    std::weak_ptr<PreviewMenu> weakMenu = menu;
    std::weak_ptr<PreviewItem> weakItem = item;
    CameraAlertPresenter::Alert alert;
    alert.title = platform::localized("Delete");
    alert.message = platform::localized(backgrounds ? "Delete this background?" : "Delete this image?");
    alert.cancelButton = platform::localized("Cancel");
    alert.otherButtons = {platform::localized("OK")};
    alert.completion = [weak, weakMenu, weakItem, backgrounds](int button) {
        auto self = weak.lock();
        auto strip = weakMenu.lock();
        auto chosen = weakItem.lock();
        // Button 0 is the single entry of otherButtons, OK; any other answer deletes nothing.
        if (button != 0 || !self || !strip || !chosen) return;
        self->deleteUserItem(*strip, chosen, backgrounds);
    };
    CameraAlertPresenter::current()->showAlert(std::move(alert));
}

// A confirmation that comes after the item left the strip (a refill) deletes nothing.
void EffectScene::deleteUserItem(PreviewMenu& menu, const std::shared_ptr<PreviewItem>& item, bool backgrounds) {
    // A copy, so removing the item from the strip leaves the list walked below untouched.
    const auto items = menu.items();
    if (std::find(items.begin(), items.end(), item) == items.end()) return;
    const int index = item->index();
    for (const auto& other : items)
        if (other->index() > index) other->setIndex(other->index() - 1);
    menu.removeItem(item);
    if (backgrounds) {
        if (auto background = Background::backgroundAtIndex(index)) {
            // The background may have been chosen while the alert was open, so the adjustments let
            // go of it before it is removed.
            if (effectMods_ && background == currentBackground()) effectMods_->setBackground(nullptr);
            background->remove();
        }
        return;
    }
    if (auto kind = StickerClass::stickerClassAtIndex(index)) {
        // Stickers already placed go before their kind does, so none is left referring to a
        // removed kind.
        removeStickersOfKind(*kind);
        kind->remove();
    }
}
