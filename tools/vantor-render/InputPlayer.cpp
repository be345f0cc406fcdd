/*
 * Turns timed input events into touches, gestures and direct calls on the scene. The caller's
 * clock drives it: playUntil first advances the drags under way, then hands the events that have
 * come due to deliver, which picks the action by kind. State carries over between calls: the index
 * of the next event, the drags still moving, the script's fingers that are down, and the strip
 * opened last. That last one ties two events together, since a strip event decides which strip a
 * later pick taps.
 */
#include "InputPlayer.h"

#include <algorithm>
#include <numbers>

#include "OptionValues.h"
#include "engine/render/MainViewControllerInterface.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/PreviewMenu.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/StandardEffect.h"

namespace {

using Kind = InputEvent::Kind;

// The second finger of a spread starts this far from the first, along the diagonal (view points).
constexpr float spreadStart = 40;
// The fingers the script numbers are kept apart from the ones the player makes up.
constexpr std::uintptr_t scriptFingerBase = 1'000'000;

platform::Touch touchAt(std::uintptr_t identity, platform::TouchPhase phase, platform::Point at, platform::Point previous,
                        int tapCount = 1) {
    platform::Touch touch;
    touch.identity = identity;
    touch.phase = phase;
    touch.location = at;
    touch.previousLocation = previous;
    touch.tapCount = tapCount;
    return touch;
}

// Linear interpolation: x from 10 to 30 at fraction 0.25 gives 15.
platform::Point along(platform::Point from, platform::Point to, float fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
}

} // namespace

platform::Rect scrollIntoView(PreviewMenu& strip, const PreviewItem& item, float width) {
    const platform::Rect shown = strip.positionOfItem(item);
    // An item that already shows whole is left where it is, so the strip does not move without
    // need.
    if (shown.minX() >= 0 && shown.maxX() <= width) return shown;
    const platform::Point offset = strip.offset();
    // Brings the item's middle to the middle of the view: with width 320, offset 0 and midX 500
    // the new offset is 340. The lower bound of 0 keeps the strip from scrolling before its start,
    // so an early item may end up off centre.
    strip.setOffset({std::max(0.0f, offset.x + shown.midX() - width / 2), offset.y});
    // Asked again because the new offset has moved the item; the earlier rectangle no longer
    // holds.
    return strip.positionOfItem(item);
}

InputPlayer::InputPlayer(std::vector<InputEvent> scheduled, std::shared_ptr<ZizivEzereView> view, Outputs outputs)
    : events_(scheduleInputs(std::move(scheduled))), view_(std::move(view)), outputs_(std::move(outputs)) {}

// The largest end time, not that of the last event: a drag at 2 s lasting 3 s settles at 5 s even
// when a shot at 4 s follows it. Without events the answer is 0.
double InputPlayer::settledTime() const {
    double settled = 0;
    for (const InputEvent& event : events_) settled = std::max(settled, event.at + event.duration());
    return settled;
}

// Only looks ahead and leaves next_ alone, so it has to be asked before playUntil for the same
// time. Stopping at the first later event relies on the sorting done in the constructor.
bool InputPlayer::shotDueBy(double time) const {
    for (std::size_t i = next_; i < events_.size() && events_[i].at <= time; ++i)
        if (events_[i].kind == Kind::Shot) return true;
    return false;
}

void InputPlayer::playUntil(double time) {
    // Drags go first, so a drag that starts in this call sends only its Began now and its first
    // Moved in a later call. A drag that ends by this time also lifts its finger before the new
    // events act.
    moveDrags(time);
    while (next_ < events_.size() && events_[next_].at <= time) deliver(events_[next_++], time);
}

void InputPlayer::deliver(const InputEvent& event, double time) {
    // The numbers are read by position without a size check. They must come in the order of the
    // verb's arguments in the script's rules, with optional ones filled in by their fallback.
    const auto& n = event.numbers;
    switch (event.kind) {
    case Kind::Tap: tap(viewPoint(n[0], n[1]), int(n[2])); break;
    case Kind::Drag: startDrag(event); break;
    case Kind::Pinch: view_->handleGesture({platform::GestureKind::Pinch, float(n[0]), centre()}); break;
    case Kind::Rotate:
        view_->handleGesture(
            {platform::GestureKind::Rotation, float(n[0] * std::numbers::pi / 180), centre()});
        break;
    case Kind::Spread: spread(float(n[0]), float(n[1])); break;
    case Kind::Touch:
    case Kind::Move:
    case Kind::Up: finger(event); break;
    case Kind::Tilt: tilt(float(n[0]), float(n[1])); break;
    case Kind::Strip: openStrip(InputEvent::Strip(int(n[0])), int(n[1])); break;
    case Kind::Pick: pick(int(n[0]), event.at); break;
    case Kind::Menu:
        MainViewControllerInterface::current()->stopTutorial();
        view_->back();
        break;
    case Kind::State:
        // Passes the time of the pass, not event.at: an event due at 1 s and played after the pass
        // at 1.02 s reports 1.02.
        if (outputs_.state) outputs_.state(time);
        break;
    case Kind::Shot:
        if (outputs_.shot) outputs_.shot(event.file);
        break;
    }
}

void InputPlayer::send(platform::TouchPhase phase, std::vector<platform::Touch> touches) {
    view_->handleTouchEvent({phase, std::move(touches)});
}

// Each tap is a new finger that goes down and up at once, with a rising tap count: a double tap
// arrives as count 1, then count 2.
void InputPlayer::tap(platform::Point at, int count) {
    using platform::TouchPhase;
    for (int i = 1; i <= count; ++i) {
        const std::uintptr_t identity = newIdentity();
        send(TouchPhase::Began, {touchAt(identity, TouchPhase::Began, at, at, i)});
        send(TouchPhase::Ended, {touchAt(identity, TouchPhase::Ended, at, at, i)});
    }
}

void InputPlayer::startDrag(const InputEvent& event) {
    const auto& n = event.numbers;
    // The start is the scheduled time, not that of the pass, so a late pass does not stretch the
    // drag.
    Drag drag{newIdentity(), viewPoint(n[0], n[1]), viewPoint(n[2], n[3]), {}, event.at, n[4]};
    drag.last = drag.from;
    send(platform::TouchPhase::Began, {touchAt(drag.identity, platform::TouchPhase::Began, drag.from, drag.from)});
    drags_.push_back(drag);
}

void InputPlayer::moveDrags(double time) {
    using platform::TouchPhase;
    for (auto drag = drags_.begin(); drag != drags_.end();) {
        // No time has passed since the start yet, so no Moved is sent for a step of zero length.
        if (time <= drag->start) {
            ++drag;
            continue;
        }
        // The share of the way covered: for a start at 2 s and 0.5 s length, time 2.25 gives 0.5,
        // and 2.6 is capped at 1. The parser admits only lengths above 0, which this division
        // depends on.
        const float fraction = float(std::min(1.0, (time - drag->start) / drag->seconds));
        const platform::Point at = along(drag->from, drag->to, fraction);
        // The previous location is where the last step ended, so the steps join up without gaps.
        send(TouchPhase::Moved, {touchAt(drag->identity, TouchPhase::Moved, at, drag->last)});
        drag->last = at;
        if (fraction < 1) {
            ++drag;
            continue;
        }
        // The lift follows the final move within the same call, leaving no pause at the end point.
        send(TouchPhase::Ended, {touchAt(drag->identity, TouchPhase::Ended, at, at)});
        // erase answers the next drag, which is why the loop itself does not advance.
        drag = drags_.erase(drag);
    }
}

// The first finger rests on the centre; the second moves away from it by (dx, dy).
void InputPlayer::spread(float dx, float dy) {
    using platform::TouchPhase;
    const platform::Point first = centre();
    // With the centre at (100, 100) the second finger starts at (140, 140), and a spread of 20 0
    // takes it to (160, 140).
    const platform::Point from{first.x + spreadStart, first.y + spreadStart};
    const platform::Point to{from.x + dx, from.y + dy};
    const std::uintptr_t a = newIdentity(), b = newIdentity();
    // Both fingers go down in one event and are lifted in one; the move between lists only the
    // finger that moves.
    send(TouchPhase::Began, {touchAt(a, TouchPhase::Began, first, first), touchAt(b, TouchPhase::Began, from, from)});
    send(TouchPhase::Moved, {touchAt(b, TouchPhase::Moved, to, from)});
    send(TouchPhase::Ended, {touchAt(a, TouchPhase::Ended, first, first), touchAt(b, TouchPhase::Ended, to, to)});
}

void InputPlayer::finger(const InputEvent& event) {
    using platform::TouchPhase;
    const int id = int(event.numbers[0]);
    const auto held = fingers_.find(id);
    if (event.kind == Kind::Touch) {
        // An ID touched again while still down has its old touch cancelled first, as the entry is
        // about to be replaced.
        if (held != fingers_.end()) send(TouchPhase::Cancelled, {held->second});
        const platform::Point at = viewPoint(event.numbers[1], event.numbers[2]);
        fingers_[id] = touchAt(scriptFingerBase + std::uintptr_t(id), TouchPhase::Began, at, at);
        send(TouchPhase::Began, {fingers_[id]});
        return;
    }
    // Moving or lifting a finger that is not down leaves a note and nothing else; refused is not
    // called.
    if (held == fingers_.end()) {
        if (outputs_.note) outputs_.note("finger " + std::to_string(id) + " is not down");
        return;
    }
    platform::Touch& touch = held->second;
    if (event.kind == Kind::Move) {
        const platform::Point at = viewPoint(event.numbers[1], event.numbers[2]);
        // touch refers to the entry in fingers_, so this also stores the new place as the previous
        // location of the next move.
        touch = touchAt(touch.identity, TouchPhase::Moved, at, touch.location);
        send(TouchPhase::Moved, {touch});
        return;
    }
    // The up verb has no coordinates; the finger is lifted where it was last.
    send(TouchPhase::Ended, {touchAt(touch.identity, TouchPhase::Ended, touch.location, touch.location)});
    fingers_.erase(held);
}

void InputPlayer::tilt(float x, float y) {
    auto scene = std::dynamic_pointer_cast<EffectScene>(view_->scene());
    auto* effect = scene ? dynamic_cast<StandardEffect*>(scene->effect()) : nullptr;
    if (!effect) {
        if (outputs_.note) outputs_.note("tilt: no effect is shown");
        return;
    }
    effect->accelerometer(x, y);
}

// As a user would: the strip is scrolled until the item shows, then the item is tapped.
// The strip is refilled as the main screen's button opens it, for the category chosen.
void InputPlayer::openStrip(InputEvent::Strip strip, int group) {
    auto scene = std::dynamic_pointer_cast<EffectScene>(view_->scene());
    if (!scene) {
        if (outputs_.note) outputs_.note("strip: no effect is shown");
        return;
    }
    // The category has to be set before the strip is shown again, since showing it is what refills
    // it.
    scene->setMenuGroup(group);
    using Strip = InputEvent::Strip;
    // Hiding first makes a strip that is already open go through the showing step again. The menu
    // is remembered for later pick events.
    const auto reopen = [&](void (EffectScene::*setHidden)(bool), const std::shared_ptr<PreviewMenu>& menu) {
        ((*scene).*setHidden)(true);
        ((*scene).*setHidden)(false);
        layerStrip_ = menu;
    };
    switch (strip) {
    case Strip::Layers: reopen(&EffectScene::setEmbeddedMenuHidden, scene->embeddedMenu()); break;
    case Strip::Frames: reopen(&EffectScene::setFrameMenuHidden, scene->frameMenu()); break;
    case Strip::Backgrounds: reopen(&EffectScene::setBackgroundMenuHidden, scene->backgroundMenu()); break;
    case Strip::Stickers: reopen(&EffectScene::setStickerMenuHidden, scene->stickerStrip()); break;
    }
}

void InputPlayer::pick(int index, double at) {
    auto scene = std::dynamic_pointer_cast<EffectScene>(view_->scene());
    // The layer strip counts only while its input is enabled; otherwise the pick falls to the
    // scene's variant strip, if the scene needs one.
    const bool layered = layerStrip_ && !layerStrip_->UIdisabled();
    const auto strip = layered ? layerStrip_ : scene && scene->needsMultiMenu() ? scene->multiMenu() : nullptr;
    const auto items = strip ? strip->items() : std::vector<std::shared_ptr<PreviewItem>>{};
    // No strip gives an empty list, so this one check covers a missing strip, an empty one and an
    // index past the end: with 5 items, 5 is refused. The parser already rules out negative
    // numbers.
    if (index >= int(items.size())) {
        if (outputs_.note)
            outputs_.note("pick " + std::to_string(index) + " at " + formatNumber(at) + " s: " +
                          (items.empty() ? std::string(layered ? "the layer strip is empty" : "no variant strip is shown")
                                         : "the strip has items 0 to " + std::to_string(items.size() - 1)));
        if (outputs_.refused) outputs_.refused();
        return;
    }
    // The rectangle is the one after scrolling. In a view 600 high, a midY of 50 from the bottom
    // becomes a touch at 550 from the top.
    const platform::Rect shown = scrollIntoView(*strip, *items[std::size_t(index)], view_->bounds().width());
    // Strip rectangles have their origin at the bottom left; touches at the top left.
    tap({shown.midX(), view_->bounds().height() - shown.midY()}, 1);
}

// Divides by the view's scale: 300 at scale 2 becomes 150. A scale of zero or less counts as 1.
platform::Point InputPlayer::viewPoint(double x, double y) const {
    const float scale = view_->contentScaleFactor() > 0 ? view_->contentScaleFactor() : 1;
    return {float(x) / scale, float(y) / scale};
}

platform::Point InputPlayer::centre() const {
    // The anchor of pinch, rotate and spread; while the effect has no area for touches, the middle
    // of the view stands in.
    const platform::Rect area = view_->effectRectForTouches();
    if (!area.isEmpty()) return area.mid();
    return {view_->bounds().width() / 2, view_->bounds().height() / 2};
}
