/*
 * Turns SDL mouse, key, wheel, finger and window events into touch and gesture records.
 * translate() reads the SDL fields and passes plain values to a helper for that kind of input,
 * which updates the held state and builds the records; deliver() then hands them to the handlers.
 * The mouse, its mirror finger and SDL fingers draw identities from one counter, so touches held
 * together stay distinct. Modifiers and pointer position are remembered between events because
 * wheel gestures and the mirror finger depend on both.
 */
#include "platform/runloop/TouchInput.h"

#include <SDL.h>

#include <cmath>

namespace platform {

namespace {

constexpr std::uint16_t mirrorModifier = KMOD_ALT;

TouchEvent touchEvent(TouchPhase phase, std::vector<Touch> touches) { return {phase, std::move(touches)}; }

// An event without touches gives no record, so cancelAll() with nothing held answers an empty
// list.
std::vector<InputRecord> single(TouchEvent event) {
    std::vector<InputRecord> records;
    if (!event.touches.empty()) records.emplace_back(std::move(event));
    return records;
}

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The precise value wins when it is not zero, otherwise the whole notch count is used. SDL reports
// flipped wheels with the opposite sign, so a flipped 2 becomes -2.
float wheelSteps(const SDL_MouseWheelEvent& wheel, float precise, int whole) {
    const float steps = precise != 0.0f ? precise : static_cast<float>(whole);
    if (steps == 0.0f) return 0.0f;  // never a negative zero
    return wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps;
}

} // namespace

// mirrored() and fingerPoint() both scale by this size, so it has to be known before the first
// finger or mirrored touch.
void TouchInput::setWindowSize(Size size) { windowSize_ = size; }

std::vector<InputRecord> TouchInput::translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return modifiersChanged(event.key.keysym.mod);
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports fingers as a mouse; the finger events already carry them. The right
        // button drags two fingers, the second mirrored, as Alt + drag does (window managers often
        // keep Alt + drag for moving windows).
        if (event.button.which == SDL_TOUCH_MOUSEID || mouseHeld_) return {};
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return {};
        // Set only once the press is accepted: a release is matched against it, so letting go of
        // another button during a drag does not end the drag.
        heldButton_ = event.button.button;
        return mouseDown({float(event.button.x), float(event.button.y)},
                         heldButton_ == SDL_BUTTON_RIGHT ? 1 : event.button.clicks, heldButton_ == SDL_BUTTON_RIGHT);
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return {};
        return mouseMoved({float(event.motion.x), float(event.motion.y)});
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != heldButton_) return {};
        return mouseUp({float(event.button.x), float(event.button.y)});
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return {};
        return wheel(wheelSteps(event.wheel, event.wheel.preciseX, event.wheel.x),
                     wheelSteps(event.wheel, event.wheel.preciseY, event.wheel.y));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Touches SDL makes up from the mouse would duplicate the mouse finger.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return {};
        const FingerKey key{event.tfinger.touchId, event.tfinger.fingerId};
        const Point at = fingerPoint(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) return fingerDown(key, at, event.tfinger.timestamp);
        if (event.type == SDL_FINGERMOTION) return fingerMoved(key, at);
        return fingerUp(key, at, event.tfinger.timestamp);
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            setWindowSize({float(event.window.data1), float(event.window.data2)});
        // Releases may go to another window once focus is lost, so held touches are ended here.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return cancelAll();
        return {};
    default:
        return {};
    }
}

// The state is already updated when the handlers run. The answer is true for a produced record
// even if no handler is set for it.
bool TouchInput::handleEvent(const SDL_Event& event) {
    const auto records = translate(event);
    deliver(records);
    return !records.empty();
}

void TouchInput::deliver(const std::vector<InputRecord>& records) const {
    for (const auto& record : records) {
        if (const auto* touches = std::get_if<TouchEvent>(&record)) {
            if (touchHandler_) touchHandler_(*touches);
        } else if (const auto* gesture = std::get_if<GestureEvent>(&record)) {
            if (gestureHandler_) gestureHandler_(*gesture);
        }
    }
}

// The mouse finger comes first, followed by the mirror while it is held. The mirror's tap count is
// fixed at 1, whatever the click count.
std::vector<Touch> TouchInput::mouseTouches(TouchPhase phase, Point location, Point previous) const {
    std::vector<Touch> touches{{mouseIdentity_, phase, location, previous, mouseClicks_}};
    if (mirrorHeld_) touches.push_back({mirrorIdentity_, phase, mirrored(location), mirrored(previous), 1});
    return touches;
}

std::vector<InputRecord> TouchInput::mouseDown(Point at, int clicks, bool mirror) {
    pointer_ = at;
    if (mouseHeld_) return {};
    mouseHeld_ = true;
    // Tap counts start at 1, so a click count of 0 is raised to it.
    mouseClicks_ = clicks > 0 ? clicks : 1;
    mouseIdentity_ = newIdentity();
    mirrorHeld_ = mirror || (modifiers_ & mirrorModifier) != 0;
    if (mirrorHeld_) mirrorIdentity_ = newIdentity();
    return single(touchEvent(TouchPhase::Began, mouseTouches(TouchPhase::Began, at, at)));
}

// The pointer is stored even with no button down, since wheel gestures and a later mirror finger
// are placed by it.
std::vector<InputRecord> TouchInput::mouseMoved(Point to) {
    const Point previous = pointer_;
    pointer_ = to;
    if (!mouseHeld_ || to == previous) return {};
    return single(touchEvent(TouchPhase::Moved, mouseTouches(TouchPhase::Moved, to, previous)));
}

std::vector<InputRecord> TouchInput::mouseUp(Point at) {
    const Point previous = pointer_;
    pointer_ = at;
    if (!mouseHeld_) return {};
    // Built before the flags are cleared: mouseTouches() reads mirrorHeld_, and the mirror finger
    // has to end along with the mouse.
    auto records = single(touchEvent(TouchPhase::Ended, mouseTouches(TouchPhase::Ended, at, previous)));
    mouseHeld_ = false;
    mirrorHeld_ = false;
    return records;
}

// Lets the mirror finger join or leave in the middle of a drag while the mouse finger stays down.
// The modifiers are stored before the early return because mouseDown() and wheel() read them
// later.
std::vector<InputRecord> TouchInput::modifiersChanged(std::uint16_t modifiers) {
    modifiers_ = modifiers;
    const bool wantMirror = (modifiers & mirrorModifier) != 0;
    // A right-button drag keeps its mirror whatever Alt does. Key repeats that leave the mirror as
    // it is produce nothing.
    if (!mouseHeld_ || heldButton_ == SDL_BUTTON_RIGHT || wantMirror == mirrorHeld_) return {};
    const Point at = mirrored(pointer_);
    if (wantMirror) {
        mirrorHeld_ = true;
        mirrorIdentity_ = newIdentity();
        return single(touchEvent(TouchPhase::Began, {{mirrorIdentity_, TouchPhase::Began, at, at, 1}}));
    }
    mirrorHeld_ = false;
    return single(touchEvent(TouchPhase::Ended, {{mirrorIdentity_, TouchPhase::Ended, at, at, 1}}));
}

std::vector<InputRecord> TouchInput::wheel(float stepsX, float stepsY) {
    std::vector<InputRecord> records;
    // Ctrl wins when both modifiers are held, and sideways steps are ignored here. Pinch factors
    // multiply: 2 notches give 1.1 * 1.1 = 1.21, and -1 gives about 0.91, so equal turns back and
    // forth cancel out.
    if (modifiers_ & (KMOD_CTRL | KMOD_SHIFT)) {
        if (stepsY == 0.0f) return {};
        if (modifiers_ & KMOD_CTRL)
            records.emplace_back(GestureEvent{GestureKind::Pinch, std::pow(pinchPerNotch, stepsY), pointer_});
        else
            records.emplace_back(GestureEvent{GestureKind::Rotation, stepsY * rotationPerNotch, pointer_});
        return records;
    }
    if (stepsX == 0.0f && stepsY == 0.0f) return {};
    records.emplace_back(GestureEvent{GestureKind::Scroll, 0, pointer_, {stepsX, stepsY}});
    return records;
}

// A key that is already down is ignored, which keeps the identity of the held finger.
std::vector<InputRecord> TouchInput::fingerDown(FingerKey key, Point at, std::uint32_t timestamp) {
    if (fingers_.count(key)) return {};
    const FingerTrack track{newIdentity(), at, at, fingerTapCount(at, timestamp)};
    fingers_.emplace(key, track);
    return single(touchEvent(TouchPhase::Began, {{track.identity, TouchPhase::Began, at, at, track.tapCount}}));
}

// Fingers no longer tracked, such as those dropped by cancelAll(), are ignored until they come
// down again.
std::vector<InputRecord> TouchInput::fingerMoved(FingerKey key, Point to) {
    const auto found = fingers_.find(key);
    if (found == fingers_.end() || found->second.location == to) return {};
    FingerTrack& track = found->second;
    const Point previous = track.location;
    track.location = to;
    return single(touchEvent(TouchPhase::Moved, {{track.identity, TouchPhase::Moved, to, previous, track.tapCount}}));
}

std::vector<InputRecord> TouchInput::fingerUp(FingerKey key, Point at, std::uint32_t timestamp) {
    const auto found = fingers_.find(key);
    if (found == fingers_.end()) return {};
    // Copied, because erasing the entry would leave a reference dangling while the track is still
    // needed below.
    const FingerTrack track = found->second;
    fingers_.erase(found);
    // Only the distance between where the finger came down and where it left decides whether this
    // was a tap; the path between and the time held do not count. Anything else breaks the chain,
    // so the next finger starts again at 1.
    const bool wasTap = distance(track.downLocation, at) <= multiTapDistance;
    hasLastFingerUp_ = wasTap;
    lastFingerUpTime_ = timestamp;
    lastFingerUpLocation_ = at;
    lastFingerTapCount_ = track.tapCount;
    return single(touchEvent(TouchPhase::Ended, {{track.identity, TouchPhase::Ended, at, track.location, track.tapCount}}));
}

// With a tap of count 1 released at 1000 ms, a finger down nearby at 1200 gets count 2, while one
// at 1400 is 400 ms late and gets 1. The unsigned subtraction stays right when the timestamp wraps
// past zero.
int TouchInput::fingerTapCount(Point at, std::uint32_t timestamp) const {
    const bool follows = hasLastFingerUp_ && timestamp - lastFingerUpTime_ <= multiTapMilliseconds &&
                         distance(at, lastFingerUpLocation_) <= multiTapDistance;
    return follows ? lastFingerTapCount_ + 1 : 1;
}

// Mouse, mirror and fingers go into one event at their last known places. The tap chain is
// forgotten too, and later moves or releases of these touches produce nothing.
std::vector<InputRecord> TouchInput::cancelAll() {
    std::vector<Touch> touches;
    if (mouseHeld_) touches = mouseTouches(TouchPhase::Cancelled, pointer_, pointer_);
    for (const auto& [key, track] : fingers_)
        touches.push_back({track.identity, TouchPhase::Cancelled, track.location, track.location, track.tapCount});
    mouseHeld_ = false;
    mirrorHeld_ = false;
    fingers_.clear();
    hasLastFingerUp_ = false;
    return single(touchEvent(TouchPhase::Cancelled, std::move(touches)));
}

// Point reflection through the window centre: in an 800 by 600 window (100, 50) becomes (700,
// 550).
Point TouchInput::mirrored(Point p) const { return {windowSize_.width - p.x, windowSize_.height - p.y}; }

// SDL gives finger positions as fractions of the window: (0.25, 0.5) in 800 by 600 is (200, 300).
Point TouchInput::fingerPoint(float x, float y) const { return {x * windowSize_.width, y * windowSize_.height}; }

} // namespace platform
