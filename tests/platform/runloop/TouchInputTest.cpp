/*
 * Feeds hand-built SDL events to the touch translator and compares the touches and gestures that
 * come out. Small builders make the events, and describe turns each resulting record into a short
 * line of text, so a scenario is just a list of events beside a list of expected lines. The
 * translator keeps state between events, such as held touches, modifiers, the pointer position and
 * the last tap, so the order of events within a scenario matters. A second test covers the
 * delivery of the records to the handlers.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/runloop/TouchInput.h"

using platform::GestureEvent;
using platform::GestureKind;
using platform::InputRecord;
using platform::TouchEvent;
using platform::TouchInput;
using platform::TouchPhase;

namespace {

SDL_Event blank(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The defaults describe an ordinary left click by a real mouse. Passing SDL_TOUCH_MOUSEID as which
// marks a mouse event that SDL made from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, int clicks = 1, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e = blank(type);
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = Uint8(clicks);
    e.button.button = button;
    e.button.which = which;
    return e;
}
SDL_Event press(int x, int y, int clicks = 1) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, clicks); }
SDL_Event release(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }

SDL_Event move(int x, int y, Uint32 which = 0) {
    SDL_Event e = blank(SDL_MOUSEMOTION);
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// The modifier state is the one after the key event: pressing alt passes the alt bit, releasing it
// passes 0.
SDL_Event key(bool down, SDL_Keycode code, Uint16 modifiersAfter) {
    SDL_Event e = blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    e.key.keysym.sym = code;
    e.key.keysym.mod = modifiersAfter;
    return e;
}

SDL_Event wheel(float y, bool flipped = false) {
    SDL_Event e = blank(SDL_MOUSEWHEEL);
    // SDL carries both a whole and a precise amount. The whole one loses its fraction in the cast,
    // so a fractional y would make the two differ.
    e.wheel.y = int(y);
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// Positions are fractions of the window, as SDL reports fingers: in an 800x600 window 0.5, 0.25 is
// the point 400,150. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks
// touches made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 milliseconds = 0,
                 SDL_TouchID device = 7) {
    SDL_Event e = blank(type);
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.timestamp = milliseconds;
    return e;
}

// For a size change data1 and data2 are the new width and height; a loss of focus leaves them at
// 0.
SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e = blank(SDL_WINDOWEVENT);
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

std::string number(float v) {
    char text[32];
    // %g prints six significant digits without trailing zeros, so 100.0 becomes "100" and the
    // small float error in 0.51f * 800 still reads "408".
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

// A touch reads identity@position/previous position, then x and the tap count: "moved
// 1@20,15/10,10x1" is finger 1 going from 10,10 to 20,15 with tap count 1. Touches of one event
// share a line, so the text also shows which fingers were reported together.
std::string describe(const InputRecord& record) {
    if (const auto* gesture = std::get_if<GestureEvent>(&record)) {
        char text[64];
        if (gesture->kind == GestureKind::Scroll) {
            std::snprintf(text, sizeof text, "scroll %g,%g@%g,%g", double(gesture->steps.x), double(gesture->steps.y),
                          double(gesture->location.x), double(gesture->location.y));
            return text;
        }
        // Four decimals keep the expected text stable where the value comes from floating-point
        // powers or angles.
        std::snprintf(text, sizeof text, "%s %.4f@%g,%g", gesture->kind == GestureKind::Pinch ? "pinch" : "rotate",
                      double(gesture->value), double(gesture->location.x), double(gesture->location.y));
        return text;
    }
    const auto& event = std::get<TouchEvent>(record);
    static const char* const phases[] = {"began", "moved", "ended", "cancelled"};
    // Indexed by the enum's value, so the names must stay in the order of the TouchPhase
    // enumerators.
    std::string text = phases[int(event.phase)];
    for (const auto& touch : event.touches) {
        EXPECT_EQ(touch.phase, event.phase);
        text += " " + std::to_string(touch.identity) + "@" + number(touch.location.x) + "," + number(touch.location.y) +
                "/" + number(touch.previousLocation.x) + "," + number(touch.previousLocation.y) + "x" +
                std::to_string(touch.tapCount);
    }
    return text;
}

struct Scenario {
    const char* name;
    std::vector<SDL_Event> events;
    // One line per record, not per event: an event may yield none, and one line may hold several
    // touches.
    std::vector<std::string> expected;
};

// The left-hand modifier keys; the last scenario uses the right alt key, so either side has to
// work.
const Uint16 alt = KMOD_LALT;
const Uint16 ctrl = KMOD_LCTRL;
const Uint16 shift = KMOD_LSHIFT;

} // namespace

TEST(TouchInput, TranslatesEventsIntoTouchesAndGestures) {
    // The mirrored finger is the window size minus the first finger's position: in 800x600,
    // 100,100 gives 700,500, and in 400x300 it gives 300,200. Pinch is 1.1 to the power of the
    // notches, so -2 gives 1 / 1.21 = 0.8264. Two notches rotate by 0.1745 radians, or 10 degrees,
    // and a flipped wheel changes the sign. In the tap scenario the second finger lands 220 ms
    // later and 8 points away and counts 2; the third comes after 650 ms and the fourth lands 312
    // points away, so both count 1.
    const std::vector<Scenario> scenarios = {
        {"a click is one finger that comes down and lifts",
         {press(100, 50), release(100, 50)},
         {"began 1@100,50/100,50x1", "ended 1@100,50/100,50x1"}},
        {"a double click is a new finger with tap count 2",
         {press(100, 50), release(100, 50), press(101, 50, 2), release(101, 50)},
         {"began 1@100,50/100,50x1", "ended 1@100,50/100,50x1", "began 2@101,50/101,50x2", "ended 2@101,50/101,50x2"}},
        {"a drag moves the finger, repeated positions are not moves",
         {press(10, 10), move(20, 15), move(20, 15), release(30, 15)},
         {"began 1@10,10/10,10x1", "moved 1@20,15/10,10x1", "ended 1@30,15/20,15x1"}},
        {"hovering, the middle button and mouse events made from fingers are no touches",
         {move(5, 5), press(5, 5, 1), release(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, 1, SDL_BUTTON_MIDDLE),
          mouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), move(12, 12, SDL_TOUCH_MOUSEID)},
         {"began 1@5,5/5,5x1", "ended 1@5,5/5,5x1"}},
        {"alt held when pressing adds a mirrored second finger",
         {key(true, SDLK_LALT, alt), press(100, 100), move(110, 100), release(110, 100)},
         {"began 1@100,100/100,100x1 2@700,500/700,500x1", "moved 1@110,100/100,100x1 2@690,500/700,500x1",
          "ended 1@110,100/110,100x1 2@690,500/690,500x1"}},
        {"a right-button drag is two fingers, the second mirrored; the left button meanwhile is ignored",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, 2, SDL_BUTTON_RIGHT), move(110, 100), press(110, 100),
          release(110, 100), mouseButton(SDL_MOUSEBUTTONUP, 110, 100, 1, SDL_BUTTON_RIGHT)},
         {"began 1@100,100/100,100x1 2@700,500/700,500x1", "moved 1@110,100/100,100x1 2@690,500/700,500x1",
          "ended 1@110,100/110,100x1 2@690,500/690,500x1"}},
        {"alt during a drag puts the second finger down and lifts it alone",
         {press(200, 100), key(true, SDLK_LALT, alt), move(210, 100), key(false, SDLK_LALT, 0), release(210, 100)},
         {"began 1@200,100/200,100x1", "began 2@600,500/600,500x1", "moved 1@210,100/200,100x1 2@590,500/600,500x1",
          "ended 2@590,500/590,500x1", "ended 1@210,100/210,100x1"}},
        {"ctrl and the wheel pinch by a factor per notch at the pointer, the wheel alone scrolls",
         {move(40, 30), key(true, SDLK_LCTRL, ctrl), wheel(1), wheel(-2), key(false, SDLK_LCTRL, 0), wheel(1),
          wheel(-1, true)},
         {"pinch 1.1000@40,30", "pinch 0.8264@40,30", "scroll 0,1@40,30", "scroll 0,1@40,30"}},
        {"shift and the wheel rotate, a flipped wheel turns back",
         {key(true, SDLK_LSHIFT, shift), wheel(2), wheel(1, true), wheel(0)},
         {"rotate 0.1745@0,0", "rotate -0.0873@0,0"}},
        {"fingers are touches in window points with their own identities",
         {finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 6, 0.1f, 0.5f),
          finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, 6, 0.1f, 0.5f),
          finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
         {"began 1@400,150/400,150x1", "began 2@80,300/80,300x1", "moved 1@400,300/400,150x1",
          "ended 2@80,300/80,300x1", "ended 1@400,300/400,300x1"}},
        {"a quick second tap nearby counts 2, a late or far one starts again",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 1000), finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 1080),
          finger(SDL_FINGERDOWN, 2, 0.51f, 0.5f, 1300), finger(SDL_FINGERUP, 2, 0.51f, 0.5f, 1350),
          finger(SDL_FINGERDOWN, 3, 0.51f, 0.5f, 2000), finger(SDL_FINGERUP, 3, 0.51f, 0.5f, 2050),
          finger(SDL_FINGERDOWN, 4, 0.9f, 0.5f, 2100)},
         {"began 1@400,300/400,300x1", "ended 1@400,300/400,300x1", "began 2@408,300/408,300x2",
          "ended 2@408,300/408,300x2", "began 3@408,300/408,300x1", "ended 3@408,300/408,300x1",
          "began 4@720,300/720,300x1"}},
        {"a drag is no tap for the next finger's count",
         {finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f, 1000), finger(SDL_FINGERUP, 1, 0.5f, 0.5f, 1080),
          finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f, 1200)},
         {"began 1@80,300/80,300x1", "ended 1@400,300/80,300x1", "began 2@400,300/400,300x1"}},
        {"touches made from the mouse by SDL and unknown fingers are ignored",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID), finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 9, 0.5f, 0.5f)},
         {}},
        {"losing focus cancels every held touch and the release is then ignored",
         {key(true, SDLK_LALT, alt), press(100, 100), finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
          window(SDL_WINDOWEVENT_FOCUS_LOST), release(100, 100), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
         {"began 1@100,100/100,100x1 2@700,500/700,500x1", "began 3@400,300/400,300x1",
          "cancelled 1@100,100/100,100x1 2@700,500/700,500x1 3@400,300/400,300x1"}},
        {"a resized window moves the mirror centre",
         {window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300), key(true, SDLK_RALT, KMOD_RALT), press(100, 100)},
         {"began 1@100,100/100,100x1 2@300,200/300,200x1"}},
    };
    for (const auto& scenario : scenarios) {
        // A new translator for each scenario, so identities start at 1 again and no held key,
        // finger or earlier tap carries over.
        TouchInput input;
        // Must be set before the first event: both the mirrored finger and the scaling of finger
        // positions depend on it.
        input.setWindowSize({800, 600});
        std::vector<std::string> got;
        for (const auto& event : scenario.events)
            for (const auto& record : input.translate(event)) got.push_back(describe(record));
        // Compares the whole list, so an extra record fails as well as a missing one; this is how
        // ignored events are checked.
        EXPECT_EQ(got, scenario.expected) << scenario.name;
    }
}

TEST(TouchInput, HandleEventDeliversToTheHandlers) {
    TouchInput input;
    input.setWindowSize({800, 600});
    std::vector<TouchPhase> phases;
    std::vector<GestureKind> gestures;
    input.setTouchHandler([&](const TouchEvent& event) { phases.push_back(event.phase); });
    input.setGestureHandler([&](const GestureEvent& event) { gestures.push_back(event.kind); });
    EXPECT_TRUE(input.handleEvent(press(1, 1)));
    // The pointer is already at 1,1, so this is no move: nothing is delivered and the result is
    // false.
    EXPECT_FALSE(input.handleEvent(move(1, 1)));
    EXPECT_TRUE(input.handleEvent(release(1, 1)));
    // Yields no record of its own but changes what the wheel does next, from a scroll to a pinch.
    input.handleEvent(key(true, SDLK_LCTRL, ctrl));
    EXPECT_TRUE(input.handleEvent(wheel(1)));
    input.handleEvent(press(2, 2));
    // cancelAll only returns the records for the finger still held from the press above; passing
    // them to deliver is what makes the handler hear the cancellation.
    input.deliver(input.cancelAll());
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                               TouchPhase::Cancelled}));
    EXPECT_EQ(gestures, (std::vector<GestureKind>{GestureKind::Pinch}));
}
