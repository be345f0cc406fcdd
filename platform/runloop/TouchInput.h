#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/foundation/Geometry.h"

union SDL_Event;

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger. The identity stays the same from the moment it comes down until it ends; locations are
// window points with the origin at the top left.
struct Touch {
    std::uintptr_t identity = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;
    Point previousLocation;
    int tapCount = 1;
};

// Touches that changed together, all in `phase`.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    std::vector<Touch> touches;
};

enum class GestureKind { Pinch, Rotation, Scroll };

// A pinch carries a zoom factor (above 1 spreads), a rotation an angle in radians (positive turns
// clockwise on screen), a scroll the wheel's notches in `steps` (x to the right, y away from the
// user); `location` is where the pointer is.
struct GestureEvent {
    GestureKind kind = GestureKind::Pinch;
    float value = 0;
    Point location;
    Point steps{};
};

using InputRecord = std::variant<TouchEvent, GestureEvent>;

// Turns SDL input into touches: the mouse is one finger; holding alt adds a second finger mirrored
// around the window centre; ctrl + wheel pinches, shift + wheel rotates, the wheel alone scrolls;
// SDL fingers are touches too.
class TouchInput {
public:
    using TouchHandler = std::function<void(const TouchEvent&)>;
    using GestureHandler = std::function<void(const GestureEvent&)>;

    // Window size in points: finger positions are given relative to it and the mirror finger turns
    // around its centre.
    void setWindowSize(Size size);
    Size windowSize() const { return windowSize_; }

    // Depends only on the events seen so far, so it can be fed hand-made events.
    std::vector<InputRecord> translate(const SDL_Event& event);
    // Translates and hands the results to the handlers; answers whether the event produced any.
    bool handleEvent(const SDL_Event& event);
    // Ends every held touch as cancelled (focus lost, a dialog took over); hand the answer to deliver().
    std::vector<InputRecord> cancelAll();
    void deliver(const std::vector<InputRecord>& records) const;

    void setTouchHandler(TouchHandler handler) { touchHandler_ = std::move(handler); }
    void setGestureHandler(GestureHandler handler) { gestureHandler_ = std::move(handler); }

    // Wheel steps: one notch pinches by this factor or turns by this angle.
    static constexpr float pinchPerNotch = 1.1f;
    static constexpr float rotationPerNotch = 0.08726646f;  // 5 degrees
    // A finger that comes down this soon and this near after a tap counts as a further tap.
    static constexpr std::uint32_t multiTapMilliseconds = 350;
    static constexpr float multiTapDistance = 30.0f;

private:
    struct FingerTrack {
        std::uintptr_t identity;
        Point location;
        Point downLocation;
        int tapCount;
    };
    using FingerKey = std::pair<std::int64_t, std::int64_t>;  // touch device, finger

    std::vector<InputRecord> mouseDown(Point at, int clicks, bool mirror = false);
    std::vector<InputRecord> mouseMoved(Point to);
    std::vector<InputRecord> mouseUp(Point at);
    std::vector<InputRecord> wheel(float stepsX, float stepsY);
    std::vector<InputRecord> modifiersChanged(std::uint16_t modifiers);
    std::vector<InputRecord> fingerDown(FingerKey key, Point at, std::uint32_t timestamp);
    std::vector<InputRecord> fingerMoved(FingerKey key, Point to);
    std::vector<InputRecord> fingerUp(FingerKey key, Point at, std::uint32_t timestamp);
    std::vector<Touch> mouseTouches(TouchPhase phase, Point location, Point previous) const;
    Point mirrored(Point p) const;
    Point fingerPoint(float x, float y) const;
    std::uintptr_t newIdentity() { return nextIdentity_++; }
    int fingerTapCount(Point at, std::uint32_t timestamp) const;

    Size windowSize_;
    std::uint16_t modifiers_ = 0;
    Point pointer_;
    bool mouseHeld_ = false;
    std::uint8_t heldButton_ = 0;  // the SDL button of the mouse's drag
    int mouseClicks_ = 1;
    std::uintptr_t mouseIdentity_ = 0;
    bool mirrorHeld_ = false;
    std::uintptr_t mirrorIdentity_ = 0;
    std::map<FingerKey, FingerTrack> fingers_;
    std::uint32_t lastFingerUpTime_ = 0;
    Point lastFingerUpLocation_;
    int lastFingerTapCount_ = 0;
    bool hasLastFingerUp_ = false;
    std::uintptr_t nextIdentity_ = 1;
    TouchHandler touchHandler_;
    GestureHandler gestureHandler_;
};

} // namespace platform
