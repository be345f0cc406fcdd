#pragma once

#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

struct ControlEvent {
    enum : unsigned {
        TouchDown = 1u << 0,
        TouchDragInside = 1u << 2,
        TouchDragOutside = 1u << 3,
        TouchUpInside = 1u << 6,
        TouchUpOutside = 1u << 7,
        TouchCancel = 1u << 8,
        ValueChanged = 1u << 12,
        // A control that follows the finger (a slider): before the first change a touch makes,
        // and after the last one, when the finger lifts or the touch is cancelled.
        TrackingDidBegin = 1u << 16,
        TrackingDidEnd = 1u << 17,
        AllTouchEvents = 0xfff,
        AllEvents = 0xffffffffu,
    };
};

// A view that turns touches into events and runs the actions registered for them. While its
// finger is down it is highlighted as long as the finger stays within trackingMargin of it.
// A disabled control takes no touches: they go to the views behind it.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    static constexpr float trackingMargin = 70;

    using View::View;

    // Answers an id for removeAction.
    int addAction(Action action, unsigned events);
    void removeAction(int id);
    void removeAllActions() { actions_.clear(); }
    // Runs the actions of any of the events, in the order they were added.
    void sendActions(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isTracking() const { return tracking_; }

    std::shared_ptr<View> hitTest(Point point) override;
    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;

protected:
    // Hooks for controls that follow the finger (page control, slider).
    virtual void beginTracking(Point) {}
    virtual void continueTracking(Point) {}
    virtual void endTracking(Point, bool /*inside*/) {}
    virtual void cancelTracking() {}

private:
    struct Registered {
        int id;
        unsigned events;
        Action action;
    };
    const Touch* trackedTouch(const std::vector<Touch>& touches) const;
    bool isNear(Point point) const;

    std::vector<Registered> actions_;
    int nextId_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    std::uintptr_t trackedIdentity_ = 0;
};

} // namespace platform
