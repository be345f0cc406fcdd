#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/runloop/TouchInput.h"

namespace platform {

class View;
struct UIEvent;

// Continuous recognisers go Began → Changed… → Ended (or Cancelled); discrete ones go straight to
// Ended when they recognise. Failed means the touches were not this gesture.
enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Watches the touches that land on its view or the view's descendants before the hit view sees
// them. When it recognises, the window takes the touches away from the hit view (cancelled there)
// unless cancelsTouchesInView is off, and the other recognisers on those touches fail.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // Actions run on every change to Began, Changed, Ended and Cancelled.
    void addAction(Action action);
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }

    // The view it is attached to (it keeps the recogniser alive), or nullptr.
    View* view() const { return view_; }
    // The centre of its touches (their last places once they have ended); null view = window.
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Window side.
    void handle(TouchPhase phase, const std::vector<Touch>& touches, const UIEvent& event);
    // Another recogniser won the touches: a possible gesture fails, a running one is cancelled.
    void preempt();
    // Back to Possible with no touches, once the touches it saw are over.
    void reset();

protected:
    virtual void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void didReset() {}
    void setState(GestureState state);
    // The touches it follows now, by identity.
    const std::map<std::uintptr_t, Touch>& trackedTouches() const { return touches_; }

private:
    friend class View;
    void attachToView(View* view) { view_ = view; }
    void detachFromView();
    Point centroid() const;

    View* view_ = nullptr;
    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::map<std::uintptr_t, Touch> touches_;
    Point lastLocation_;
};

} // namespace platform
