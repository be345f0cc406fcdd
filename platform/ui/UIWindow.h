#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class DisplayLink;
class GestureRecognizer;
enum class GestureState;
struct KeyPress;
class TouchInput;
class UIRenderer;
class ViewController;
struct UISnapshot;

// The top of the view tree: it holds the root view controller's view (and the views of controllers
// presented over it), routes touches through the tree and hands snapshots of it to the renderer.
// Main thread only.
class UIWindow : public View {
public:
    explicit UIWindow(Rect frame);
    ~UIWindow() override;

    // The last window made key, or nullptr.
    static std::shared_ptr<UIWindow> keyWindow();

    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // Shows the window: the root controller appears, and when a renderer is set a snapshot is
    // handed to it at every display refresh.
    void makeKeyAndVisible();
    bool isVisible() const { return visible_; }

    // Touches in window points. A touch belongs to the view hit where it came down for its whole
    // life; gesture recognisers of that view and its ancestors see it first.
    void sendTouchEvent(const TouchEvent& event);
    void sendGestureEvent(const GestureEvent& gesture);
    // Hands a key to the topmost presented screen (the root controller when nothing is presented),
    // or to a popover shown over it, and to nobody else; answers whether it was used.
    bool sendKey(const KeyPress& press);
    // The controller presented last over the root controller (leaving out one on its way out), or
    // the root controller.
    std::shared_ptr<ViewController> topmostViewController() const;
    // Hands the touch input's touches and gestures to this window.
    void attachInput(TouchInput& input);

    void setRenderer(std::shared_ptr<UIRenderer> renderer) { renderer_ = std::move(renderer); }
    const std::shared_ptr<UIRenderer>& renderer() const { return renderer_; }
    // Lays out, moves animations to now and takes a snapshot.
    std::shared_ptr<const UISnapshot> snapshot();
    // snapshot() handed to the renderer, if any, then to the commit observer.
    void commit();
    // Told after every commit whether the window now looks other than at the commit before (the
    // tree drew differently, or an animation runs): whoever presents the window only when it
    // changes presents it then.
    using CommitObserver = std::function<void(bool changed)>;
    void setCommitObserver(CommitObserver observer) { commitObserver_ = std::move(observer); }

private:
    // Whether the view lies in a branch of the window in front of the controller's view.
    bool isInFront(const View& view, const std::shared_ptr<ViewController>& controller) const;
    struct TrackedTouch {
        Touch touch;
        std::shared_ptr<View> view;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool claimed = false;  // a recogniser took it from the view
    };

    void beginTouches(const std::vector<Touch>& touches);
    std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(const std::shared_ptr<View>& view) const;
    void deliverToRecognizers(const TouchEvent& event, const UIEvent& all);
    void resolveRecognizers(const UIEvent& all);
    void deliverToViews(const TouchEvent& event, const UIEvent& all);
    void forgetEndedTouches(const TouchEvent& event);
    UIEvent currentEvent() const;

    std::shared_ptr<ViewController> rootViewController_;
    bool visible_ = false;
    std::map<std::uintptr_t, TrackedTouch> touches_;
    std::map<const GestureRecognizer*, GestureState> statesBefore_;
    std::shared_ptr<UIRenderer> renderer_;
    std::unique_ptr<DisplayLink> commitLink_;
    std::shared_ptr<const UISnapshot> lastCommitted_;
    CommitObserver commitObserver_;
};

} // namespace platform
