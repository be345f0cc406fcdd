/*
 * Runs a group of child effects of which one, the current child, is drawn and answers for the
 * group. setupWithArg builds the list from the class registry, with a strip item of the same index
 * for each child; drawItem draws the previews and itemSelected decides what a tap on one does. For
 * an animated change the current child is emptied, nextEffect_ holds the new one, and
 * completedTransitionTo installs it. lock_ guards the current and next child and the menu offset,
 * so methods take a copy of the pointer and work on that.
 */
#include "engine/effect/MultiEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/MultiChooserEffect.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuInterface.h"
#include "platform/foundation/GeometryText.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/UsageLog.h"

VANTOR_REGISTER_CLASS(MultiEffect, StandardEffect);

namespace {

// The flags of a group while its chooser grid shows: never a second effect, no camera still.
constexpr std::int32_t chooserShowingFlags = 4;

// Gives null for a null effect too, so callers need just one test.
MultiEffectChild* childProtocol(Effect* effect) { return dynamic_cast<MultiEffectChild*>(effect); }

} // namespace

void MultiEffect::setupWithArg(const std::string& className) {
    StandardEffect::setup();
    leftSideCount_ = 10000;
    allChildrenGetTouches_ = true;
    effectClass_ = className;
    auto& registry = platform::ClassRegistry::shared();
    const auto* list = registry.classOperation<MultiEffectListOperation>(className, multiEffectListOperationName);
    effects_ = list ? (*list)(className) : EffectList{};
    // Null entries go before anything is numbered, since the loops over the list use children
    // untested and items_ shares their positions.
    std::erase(effects_, nullptr);
    items_.clear();
    currentCount_ = 0;
    std::shared_ptr<Effect> current = effects_.empty() ? nullptr : effects_.front();
    auto self = std::static_pointer_cast<Effect>(shared_from_this());
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        const std::shared_ptr<Effect>& child = effects_[i];
        if (child->isMemberOfClass("MultiChooserEffect")) {
            chooser_ = std::dynamic_pointer_cast<MultiChooserEffect>(child);
            // A group with a chooser opens on the first real child, not on the grid.
            if (effects_.size() > 1) current = effects_[1];
        }
        // Saved state is keyed by this name, so a child's place in the list decides which state it
        // gets back; reordering a list would mix up states saved before.
        child->setUniqueName(className + "-" + std::to_string(i));
        child->createShader();
        child->setup();
        child->setParentEffect(self);
        items_.push_back(std::make_shared<PreviewItem>(static_cast<std::int32_t>(i)));
    }
    if (effects_.size() == 2) leftSideCount_ = 1;
    setCurrentEffectQuietly(current);
    // The hook may replace the current child, so the default is set first and the current child is
    // read again afterwards.
    if (const auto* hook = registry.classOperation<MultiEffectSetupOperation>(className, multiEffectSetupOperationName))
        (*hook)(className, *this);
    current = currentEffect();
    // A hook may show an instance outside the list, which the loop above has not set up.
    if (current && indexOfEffect(current.get()) < 0) {
        current->setup();
        current->createShader();
        current->setParentEffect(self);
    }
}

int MultiEffect::indexOfEffect(const Effect* effect) const {
    // The search compares identity, not class. A result of -1 covers null as well as a current
    // child outside the list.
    if (!effect) return -1;
    for (std::size_t i = 0; i < effects_.size(); ++i)
        if (effects_[i].get() == effect) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Effect> MultiEffect::childAt(int index) const {
    // Positions also come from saved files, so out-of-range ones give null here instead of
    // reaching the vector.
    if (index < 0 || index >= static_cast<int>(effects_.size())) return nullptr;
    return effects_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Effect> MultiEffect::currentEffect() const {
    // The returned copy shares ownership: the child outlives a switch made on another thread while
    // the caller still uses it.
    std::lock_guard lock(lock_);
    return currentEffect_;
}

std::shared_ptr<Effect> MultiEffect::nextEffect() const {
    std::lock_guard lock(lock_);
    return nextEffect_;
}

platform::Point MultiEffect::menuOffset() const {
    std::lock_guard lock(lock_);
    return menuOffset_;
}

std::int32_t MultiEffect::flags() const {
    return chooser_ && currentEffect() == chooser_ ? chooserShowingFlags : StandardEffect::flags();
}

// Switches without telling the scene, for setup, favourites and the return to the menu.
void MultiEffect::setCurrentEffectQuietly(std::shared_ptr<Effect> effect) {
    std::lock_guard lock(lock_);
    currentEffect_ = std::move(effect);
}

void MultiEffect::setCurrentEffect(std::shared_ptr<Effect> effect) {
    std::shared_ptr<Effect> old = currentEffect();
    setCurrentEffectQuietly(effect);
    if (!chooser_ || old == effect) return;
    // Only switches into or out of the grid need the scene set up again; a step between ordinary
    // children, or to none during a strip animation, ends here.
    if (effect != chooser_ && old != chooser_) return;
    // The strip hides for the grid and comes back after it.
    std::weak_ptr<Effect> weakSelf = shared_from_this();
    platform::dispatchAsyncMain([weakSelf] {
        if (auto self = weakSelf.lock()) EffectSceneServices::current()->setupForNewEffect(*self);
    });
}

void MultiEffect::countEffects() {
    const std::shared_ptr<Effect> current = currentEffect();
    // The current child counts first and is skipped in the loop, so one outside the list is
    // counted too and a listed one is not counted twice.
    if (current) current->countEffects();
    for (const auto& child : effects_)
        if (child != current) child->countEffects();
}

void MultiEffect::drawLabel() { realEffect().drawLabel(); }

void MultiEffect::setAttributes(const EffectAttributes& attributes) {
    for (const auto& child : effects_) setAttributes(attributes, *child);
    const std::shared_ptr<Effect> current = currentEffect();
    // A current child outside the list would otherwise miss the new values.
    if (current && indexOfEffect(current.get()) < 0) setAttributes(attributes, *current);
}

void MultiEffect::setAttributes(const EffectAttributes& attributes, Effect& effect) {
    MultiEffectChild* child = childProtocol(&effect);
    if (!child) return;
    const std::optional<std::string> name = child->attributeName();
    // A child without a named attribute takes the values as they are; one with a name gets its own
    // value for that name and the rest as given.
    if (!name) {
        child->setAttributes(attributes);
        return;
    }
    EffectAttributes own = attributes;
    if (const std::optional<AttributeChoices> choices = child->attributeChoices(); choices && !choices->empty()) {
        const auto given = attributes.find(*name);
        const auto found = given == attributes.end() ? choices->end()
                                                     : std::find(choices->begin(), choices->end(), given->second);
        // A value that is not among the choices steps to the first one.
        const std::size_t position = found == choices->end() ? choices->size() - 1
                                                             : static_cast<std::size_t>(found - choices->begin());
        // With choices a, b, c, a given a becomes b and a given c wraps round to a, so a choice
        // child holds the value that the next tap on it will set.
        own[*name] = (*choices)[(position + 1) % choices->size()];
    } else {
        // Without choices the child stands for one value of its own: that entry replaces the given
        // one, or the name is left out if the child has none.
        const EffectAttributes current = child->attributes();
        const auto value = current.find(*name);
        if (value != current.end())
            own[*name] = value->second;
        else
            own.erase(*name);
    }
    child->setAttributes(own);
}

std::string MultiEffect::description() const {
    const std::shared_ptr<Effect> current = currentEffect();
    return "MultiEffect " + (current ? current->description() : std::string("(nil)"));
}

bool MultiEffect::setupMultiMenu(PreviewMenuInterface& menu) {
    const std::shared_ptr<Effect> current = currentEffect();
    const bool chooserShowing = chooser_ && current == chooser_;
    if (auto scrollView = EffectSceneServices::current()->fullScrollView(*this)) scrollView->setHidden(!chooserShowing);
    // While the grid shows, the menu is left untouched and false is returned.
    if (chooserShowing) return false;
    menu.setItems(items_);
    // A nonzero count makes needInterFrames answer true whatever the current child says.
    currentCount_ = static_cast<std::int32_t>(items_.size());
    menu.setDelegate(std::shared_ptr<PreviewMenuDelegate>(shared_from_this(), static_cast<PreviewMenuDelegate*>(this)));
    menu.setLeftSideCount(leftSideCount_);
    menu.setOffset(menuOffset());
    return true;
}

std::string MultiEffect::directions() {
    const std::shared_ptr<Effect> current = currentEffect();
    return current ? current->directions() : std::string();
}

void MultiEffect::positionUIInRect(const platform::Rect& rect, bool hidden) {
    if (chooser_) chooser_->positionUIInRect(rect, hidden);
}

bool MultiEffect::UIdisabled() const { return UIdisabled_ || EffectEnvironment::current()->suppressUI(); }

void MultiEffect::preload() {
    const std::shared_ptr<Effect> current = currentEffect();
    if (!current) return;
    // Preloading may come before the first draw, when the child has not yet been given the group's
    // sizes.
    current->setSize(size());
    current->setFullSize(fullSize());
    current->setStableSize(stableSize());
    current->setScaleFactor(scaleFactor());
    current->setStableScaleFactor(stableScaleFactor());
    current->preload();
}

bool MultiEffect::needsPreload() {
    const std::shared_ptr<Effect> current = currentEffect();
    return current && current->needsPreload();
}

bool MultiEffect::embeddable() {
    const std::shared_ptr<Effect> current = currentEffect();
    return current && current->embeddable();
}

void MultiEffect::loadAttribs() {
    if (auto current = std::dynamic_pointer_cast<StandardEffect>(currentEffect())) current->loadAttribs();
}

std::shared_ptr<Shader> MultiEffect::currentShader() const {
    auto current = std::dynamic_pointer_cast<StandardEffect>(currentEffect());
    return current ? current->shader() : nullptr;
}

bool MultiEffect::needsMotion() {
    const std::shared_ptr<Effect> current = currentEffect();
    return current && current->needsMotion();
}

platform::Point MultiEffect::mapPoint(platform::Point point) {
    const std::shared_ptr<Effect> current = currentEffect();
    return current ? current->mapPoint(point) : point;
}

void MultiEffect::addEmbeddable() {
    if (const std::shared_ptr<Effect> current = currentEffect()) current->addEmbeddable();
}

void MultiEffect::copyDrawingStateTo(Effect& child) {
    child.setSize(size());
    child.setFullSize(fullSize());
    child.setStableSize(stableSize());
    child.setScaleFactor(scaleFactor());
    child.setStableScaleFactor(stableScaleFactor());
    child.setFullScreen(fullScreen());
    child.setTapCount(tapCount());
    child.setSourceTextureUnit(sourceTextureUnit());
    child.setScene(scene());
    // Kept for drawItem, which hands the strip's children the unit of the group's last draw.
    drawTextureUnit_ = sourceTextureUnit();
}

void MultiEffect::draw() {
    const std::shared_ptr<Effect> current = currentEffect();
    if (!current) return;
    copyDrawingStateTo(*current);
    current->draw();
}

void MultiEffect::processWithEmbed(bool embed, bool background, bool blur, bool adjustments) {
    const std::shared_ptr<Effect> current = currentEffect();
    if (!current) return;
    copyDrawingStateTo(*current);
    current->setEffectMods(effectMods());
    current->processWithEmbed(embed, background, blur, adjustments);
}

void MultiEffect::drawItem(PreviewItem& item, platform::Size size, PreviewMenuInterface& menu) {
    {
        std::lock_guard lock(lock_);
        menuOffset_ = menu.offset();
    }
    const std::shared_ptr<Effect> child = childAt(item.index());
    if (!child) return;
    child->setScene(scene());
    const std::shared_ptr<Effect> current = currentEffect();
    // The current child is drawn by the group itself; the preview sizes set below would overwrite
    // the ones it draws with.
    if (child == current) return;
    child->setSize(size);
    child->setFullSize(fullSize());
    child->setScaleFactor(scaleFactor());
    child->setStableScaleFactor(stableScaleFactor());
    child->setSourceTextureUnit(drawTextureUnit_);
    child->setFullScreen(false);
    // The child moving to the full area already gets the group's stable size, as it will once it
    // is current; without stableFullSize_ the others get their item's size.
    child->setStableSize(stableFullSize_ || child == nextEffect() ? stableSize() : item.rect().size);
    child->processWithEmbed(false, true, false, true);
    child->drawLabel();
}

void MultiEffect::itemSelected(PreviewItem& item, PreviewMenuInterface& menu) {
    EffectSceneServices::current()->dismissDirections(*this);
    const int index = item.index();
    const std::shared_ptr<Effect> child = childAt(index);
    const std::shared_ptr<Effect> current = currentEffect();
    // While an animation has emptied the current child, further taps have no effect.
    if (!child || child == current || !current) return;
    platform::UsageLog::shared().logEvent("multiEffectSelected", {{"event_category", "ui_action"},
                                                                  {"label", child->description()},
                                                                  {"value", std::to_string(index)}});
    if (child == chooser_) {
        // The zoom starts before the switch: the other way round, a draw in between would show the
        // resting grid for a moment.
        chooser_->transitionFromEffect(*current);
        setCurrentEffect(child);
        return;
    }
    // The sketch child acts as a switch: the shown child stays current and both flip their flag.
    if (child == sketchEffect_) {
        if (auto* shown = childProtocol(current.get())) shown->setSketch(!shown->sketch());
        if (auto* toggle = childProtocol(child.get())) toggle->setSketch(!toggle->sketch());
        return;
    }
    MultiEffectChild* protocol = childProtocol(child.get());
    // An attribute child passes its values to the whole group. With choices that is all a tap
    // does, as setAttributes has already stepped it to the next one; without them the child goes
    // on to be shown as well.
    if (protocol && protocol->attributeName()) {
        setAttributes(protocol->attributes());
        if (protocol->attributeChoices()) return;
    }
    const auto* selected = platform::ClassRegistry::shared().classOperation<MultiEffectSelectedOperation>(
        effectClass_, multiEffectSelectedOperationName);
    // A hook returning false ends the tap here. It may also have changed the current child, so
    // that is read again below.
    if (selected && !(*selected)(effectClass_, *child, index, *this)) return;
    const std::shared_ptr<Effect> shown = currentEffect();
    const int shownIndex = indexOfEffect(shown.get());
    if (shown && shownIndex >= 0) {
        {
            // Set before the animation, since drawItem sizes the incoming child by it.
            std::lock_guard lock(lock_);
            nextEffect_ = child;
        }
        menu.animateTransitionFromItem(items_[static_cast<std::size_t>(shownIndex)],
                                       items_[static_cast<std::size_t>(index)]);
        // Emptied until completedTransitionTo installs the tapped child. The menu must not report
        // completion from within animateTransitionFromItem, or this line would erase the new
        // child.
        setCurrentEffect(nullptr);
    } else {
        // No current child in the strip to animate from (a class hook emptied it or shows a
        // hidden instance): the tapped child shows at once.
        setCurrentEffect(child);
    }
    // The switch takes the opposite of the tapped child's flag: a sketch child turns it off, a
    // plain one on.
    if (sketchEffect_)
        if (auto* toggle = childProtocol(sketchEffect_.get()))
            toggle->setSketch(!(protocol && protocol->sketch()));
}

void MultiEffect::completedTransitionTo(PreviewItem& item) {
    const std::shared_ptr<Effect> child = childAt(item.index());
    if (!child) return;
    // setCurrentEffect takes lock_ itself, so the lock below has to wait until it returns.
    setCurrentEffect(child);
    std::lock_guard lock(lock_);
    nextEffect_.reset();
}

void MultiEffect::advanceTime(float dt, std::int64_t frame) {
    StandardEffect::advanceTime(dt, frame);
    for (const auto& child : effects_) child->advanceTime(dt, frame);
    if (const std::shared_ptr<Effect> current = currentEffect()) current->advanceTime(dt, frame);
}

EffectList MultiEffect::touchTargets() const {
    // With the flag set, listed children that are not shown follow drags and turns too, so they
    // are up to date when they become current.
    if (allChildrenGetTouches_) return effects_;
    const std::shared_ptr<Effect> current = currentEffect();
    return current ? EffectList{current} : EffectList{};
}

void MultiEffect::tapAtPoint(platform::Point point) {
    const std::shared_ptr<Effect> current = currentEffect();
    // While the grid shows, a tap picks a strip and must not reach the other children. Otherwise a
    // chooser in the list gets the tap too, but ignores it because it is not current.
    if (allChildrenGetTouches_ && !(chooser_ && current == chooser_)) {
        for (const auto& child : effects_) child->tapAtPoint(point);
    } else if (current) {
        current->tapAtPoint(point);
    }
}

void MultiEffect::dragToPoint(platform::Point point) {
    for (const auto& child : touchTargets()) child->dragToPoint(point);
}

void MultiEffect::rotateBy(float rotation, float zoom) {
    for (const auto& child : touchTargets()) child->rotateBy(rotation, zoom);
}

void MultiEffect::zoomByX(float x, float y) {
    if (const std::shared_ptr<Effect> current = currentEffect()) current->zoomByX(x, y);
}

void MultiEffect::dragDoneWithDx(float dx, float dy) {
    for (const auto& child : touchTargets()) child->dragDoneWithDx(dx, dy);
}

bool MultiEffect::wantMultiTouch() {
    const std::shared_ptr<Effect> current = currentEffect();
    return current && current->wantMultiTouch();
}

void MultiEffect::touch(const platform::Touch& touch, platform::Point point) {
    if (const std::shared_ptr<Effect> current = currentEffect()) current->touch(touch, point);
}

void MultiEffect::touchMoved(const platform::Touch& touch, platform::Point point) {
    if (const std::shared_ptr<Effect> current = currentEffect()) current->touchMoved(touch, point);
}

void MultiEffect::touchDone(const platform::Touch& touch) {
    const std::shared_ptr<Effect> current = currentEffect();
    // Touches begin on the current child alone, which may have changed since; telling the others
    // too lets the child that got the start also get the end.
    for (const auto& child : effects_)
        if (child != current) child->touchDone(touch);
    if (current) current->touchDone(touch);
}

void MultiEffect::flushCache() {
    for (const auto& child : effects_) child->flushCache();
}

void MultiEffect::returnToMenu() {
    // The group leaves the grid for its first real child, quietly, so no scene setup is queued.
    if (chooser_ && currentEffect() == chooser_ && effects_.size() > 1) setCurrentEffectQuietly(effects_[1]);
    for (const auto& child : effects_) child->returnToMenu();
}

bool MultiEffect::needInterFrames() {
    if (currentCount_ > 0) return true;
    const std::shared_ptr<Effect> current = currentEffect();
    return current && current->needInterFrames();
}

bool MultiEffect::supportsHighResolution(bool high) {
    if (high && effectMods())
        if (auto second = effectMods()->secondEffect(); second && !second->supportsHighResolution(false)) return false;
    const std::shared_ptr<Effect> current = currentEffect();
    return current ? current->supportsHighResolution(high) : true;
}

void MultiEffect::setEffect(const Effect& effect, bool hidden) {
    // A child outside the list has no strip item, so the call does nothing for it.
    const int index = indexOfEffect(&effect);
    if (index >= 0) items_[static_cast<std::size_t>(index)]->setHidden(hidden);
}

Effect& MultiEffect::realEffect() {
    if (const std::shared_ptr<Effect> current = currentEffect()) return *current;
    // Stands in while an animation has emptied the current child; position 0 is skipped if the
    // group has a chooser.
    const std::size_t fallback = chooser_ ? 1 : 0;
    if (fallback < effects_.size()) return *effects_[fallback];
    return *this;
}

void MultiEffect::encodeRestorableState(platform::KeyedArchiver& state) const {
    StandardEffect::encodeRestorableState(state);
    if (const std::shared_ptr<Effect> current = currentEffect()) {
        const int index = indexOfEffect(current.get());
        // A current child outside the list has no position to save; after a restore the child
        // chosen by setup stays.
        if (index >= 0) state.encodeInt32(index, uniqueName() + ".currentEffect");
        state.encodeString(platform::stringFromPoint(menuOffset()), uniqueName() + ".menuOffset");
    }
    for (const auto& child : effects_) child->encodeRestorableState(state);
}

void MultiEffect::restoreState(const platform::KeyedUnarchiver& state) {
    // Needs setupWithArg to have run, since the positions and the children's keys come from it.
    StandardEffect::restoreState(state);
    const std::string currentKey = uniqueName() + ".currentEffect";
    // The state file can be edited by hand: a position outside the list keeps the current child.
    if (state.containsValueForKey(currentKey))
        if (auto child = childAt(state.decodeInt32(currentKey))) setCurrentEffect(child);
    const std::string offsetKey = uniqueName() + ".menuOffset";
    if (state.containsValueForKey(offsetKey)) {
        const platform::Point offset = platform::pointFromString(state.decodeString(offsetKey));
        std::lock_guard lock(lock_);
        menuOffset_ = offset;
    }
    for (const auto& child : effects_) child->restoreState(state);
}

std::shared_ptr<Favorite> MultiEffect::makeFavorite() {
    std::shared_ptr<Favorite> favorite = StandardEffect::makeFavorite();
    const int index = indexOfEffect(currentEffect().get());
    if (index >= 0) favorite->setChild(index);
    favorite->setMenuOffset(menuOffset());
    return favorite;
}

void MultiEffect::loadFromFavorite(const Favorite& favorite) {
    // The favourites file can be edited by hand: a position outside the list keeps the child.
    const std::shared_ptr<Effect> child = childAt(favorite.child());
    if (!child) return;
    setCurrentEffectQuietly(child);
    std::lock_guard lock(lock_);
    menuOffset_ = favorite.menuOffset();
}

bool MultiEffect::matchesFavorite(const Favorite& favorite) {
    if (!StandardEffect::matchesFavorite(favorite)) return false;
    const std::shared_ptr<Effect> current = currentEffect();
    // With no current child, just a favourite of position 0 matches.
    if (!current) return favorite.child() == 0;
    const std::shared_ptr<Effect> child = childAt(favorite.child());
    return child && child == current;
}

std::shared_ptr<Effect> MultiEffect::effectForFavorite(const Favorite& favorite) {
    // A position outside the list yields the group itself, so the result is never null.
    if (std::shared_ptr<Effect> child = childAt(favorite.child())) return child;
    return std::static_pointer_cast<Effect>(shared_from_this());
}
