#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"

namespace platform {

class PopoverController;
class UIWindow;
class View;
struct KeyPress;
class ViewController;

class PopoverControllerDelegate {
public:
    virtual ~PopoverControllerDelegate() = default;
    // A tap outside the popover closed it (not a dismissal asked for in code).
    virtual void popoverControllerDidDismissPopover(PopoverController& popover) = 0;
};

// Where the arrow points, from the popover to the rectangle it was shown from.
enum class PopoverArrowDirection { Up, Down, Left, Right };

// A content controller's view in a box with an arrow, shown over the window from a rectangle of a
// view: the box goes above the rectangle when it fits there, else below, else to its right, else
// to its left (the arrow pointing down, up, left or right at it), and is kept inside the window.
// A tap anywhere outside the box closes it and tells the delegate. Main thread.
class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
    static constexpr float arrowLength = 13;
    static constexpr float arrowWidth = 26;
    // Kept free between the box and the window's edges.
    static constexpr float windowMargin = 8;
    static constexpr double appearDuration = 0.25;

    // Shared by every popover shown afterwards.
    struct Appearance {
        Color fillColor = Color::grey(0.8f, 0.8f);        // the arrow
        Color backgroundColor = Color::grey(0.8f, 0.8f);  // the box behind the content
        Color innerStrokeColor = Color::clear();          // around the content
    };
    static Appearance& appearance();

    explicit PopoverController(std::shared_ptr<ViewController> content);
    ~PopoverController();
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    const std::shared_ptr<ViewController>& contentViewController() const { return content_; }
    Size popoverContentSize() const { return contentSize_; }
    void setPopoverContentSize(Size size) { contentSize_ = size; }
    void setDelegate(std::weak_ptr<PopoverControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // `rect` in `view`'s coordinates; false (with a message) when the view is in no window or a
    // popover of this controller is already shown.
    bool presentFromRect(Rect rect, View& view, bool animated);
    // Closes it without telling the delegate.
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return visible_; }

    // The popover shown last in the window that still shows, or nullptr.
    static std::shared_ptr<PopoverController> topmostIn(const UIWindow& window);
    // A key while it is the topmost: its content controller's first; Escape otherwise closes it as a
    // tap outside would.
    bool keyPressed(const KeyPress& press);
    // Its backdrop over the whole window (nullptr while it never showed).
    const std::shared_ptr<View>& backdrop() const { return backdrop_; }

    PopoverArrowDirection arrowDirection() const { return direction_; }
    // The box, in window points.
    Rect popoverFrame() const { return box_; }

private:
    class Backdrop;
    class Box;
    class Arrow;
    friend class Backdrop;

    void place(Rect anchor, Size window);
    void tappedOutside();

    std::shared_ptr<ViewController> content_;
    Size contentSize_{320, 320};
    std::weak_ptr<PopoverControllerDelegate> delegate_;
    std::shared_ptr<View> backdrop_;
    std::shared_ptr<View> boxView_;
    std::shared_ptr<View> arrow_;
    bool visible_ = false;
    PopoverArrowDirection direction_ = PopoverArrowDirection::Down;
    Rect box_;
    Point arrowTip_;
};

} // namespace platform
