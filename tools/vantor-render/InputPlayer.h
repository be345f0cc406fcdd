#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "InputScript.h"
#include "platform/foundation/Geometry.h"
#include "platform/runloop/TouchInput.h"

class PreviewItem;
class PreviewMenu;
class ZizivEzereView;

// Scrolls the strip, as a swipe over it would, until the item shows whole in a view `width` wide;
// answers where the item then is (strip points, origin at the bottom left).
platform::Rect scrollIntoView(PreviewMenu& strip, const PreviewItem& item, float width);

// Plays scheduled input events into the GL view the way the window hands it the user's input:
// fingers as touch events and the wheel's pinch and turn as gestures, through the view's own touch
// handling, so the scene routes them (the variant strip first, then the effect) exactly as it
// routes the window's. The tilt goes to the shown effect as the accelerometer's readings would, the
// menu event presses the menu button, and state lines and shots go to the outputs.
//
// Main thread, between render passes; the clock is the caller's.
class InputPlayer {
public:
    struct Outputs {
        std::function<void(const std::filesystem::path& file)> shot;
        // At the scene time of the pass after which the event is played.
        std::function<void(double time)> state;
        // A note about an event that found nothing to act on.
        std::function<void(const std::string& note)> note;
        // After the note of an event that names what is not there (a strip item past the
        // strip's end): the run asked for something it cannot do.
        std::function<void()> refused = {};
    };

    InputPlayer(std::vector<InputEvent> scheduled, std::shared_ptr<ZizivEzereView> view, Outputs outputs);

    // Right after the pass that showed scene time `time`: delivers every event due by then, in
    // order, and moves each drag under way to where it is at that time.
    void playUntil(double time);
    // Whether a shot is among the events the next playUntil(time) delivers.
    bool shotDueBy(double time) const;
    // The scene time by which every event has been delivered and has run its course.
    double settledTime() const;
    bool finished() const { return next_ >= events_.size() && drags_.empty(); }

private:
    struct Drag {
        std::uintptr_t identity;
        platform::Point from, to, last;
        double start, seconds;
    };

    void deliver(const InputEvent& event, double time);
    void tap(platform::Point at, int count);
    void startDrag(const InputEvent& event);
    void moveDrags(double time);
    void spread(float dx, float dy);
    void finger(const InputEvent& event);
    void tilt(float x, float y);
    void openStrip(InputEvent::Strip strip, int group);
    void pick(int index, double at);
    void send(platform::TouchPhase phase, std::vector<platform::Touch> touches);
    platform::Point viewPoint(double x, double y) const;
    platform::Point centre() const;
    std::uintptr_t newIdentity() { return nextIdentity_++; }

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    std::shared_ptr<ZizivEzereView> view_;
    Outputs outputs_;
    std::vector<Drag> drags_;
    std::map<int, platform::Touch> fingers_;
    std::uintptr_t nextIdentity_ = 1;
    std::shared_ptr<PreviewMenu> layerStrip_;  // opened last by the strip verb
};
