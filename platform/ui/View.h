#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/runloop/TouchInput.h"
#include "platform/ui/Color.h"

namespace platform {

class DrawContext;
class GestureRecognizer;
class UIWindow;
class ViewAnimator;

// How a view follows its superview's size: each flexible part takes a share of the change.
struct Autoresizing {
    enum : unsigned {
        None = 0,
        FlexibleLeftMargin = 1u << 0,
        FlexibleWidth = 1u << 1,
        FlexibleRightMargin = 1u << 2,
        FlexibleTopMargin = 1u << 3,
        FlexibleHeight = 1u << 4,
        FlexibleBottomMargin = 1u << 5,
        FlexibleSize = FlexibleWidth | FlexibleHeight,
        FlexibleMargins = FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin | FlexibleBottomMargin,
    };
};

// The properties whose changes view animations can carry.
enum class AnimatableProperty { Geometry, Alpha, Transform, BackgroundColor, ContentOffset };

// Every touch the window holds at the moment of a delivery (the delivered ones included).
struct UIEvent {
    std::vector<Touch> allTouches;
};

// A rectangle of the retained user interface. Lives in a std::shared_ptr (make it with make_shared);
// used on the main thread only.
//
// Geometry: `center` is in the superview's coordinates; `bounds` is the view's own coordinate space
// (its origin is what a scroll view moves); `transform` turns the view about its centre. `frame`
// is the superview-space box around the transformed bounds. Setting the frame sets centre and size.
class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry (model values; during an animation the drawn values are the presented ones).
    Rect frame() const;
    virtual void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color colour);
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    float borderWidth() const { return borderWidth_; }
    const Color& borderColor() const { return borderColor_; }
    void setBorder(float width, Color colour);

    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    const std::string& restorationIdentifier() const { return restorationIdentifier_; }
    void setRestorationIdentifier(std::string identifier) { restorationIdentifier_ = std::move(identifier); }
    // What the view is called for someone who cannot see it (and for the view-tree dump).
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    // Pixels per point of the view's own drawing; 0 means the screen's.
    virtual float contentScaleFactor() const;
    virtual void setContentScaleFactor(float scale) { contentScaleFactor_ = scale; }

    // Hierarchy. Adding a view that has another superview moves it.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View& sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View& sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View& subview);
    void sendSubviewToBack(const View& subview);
    bool isDescendantOf(const View& ancestor) const;  // true for the view itself
    // The window at the top of the hierarchy, or nullptr.
    std::shared_ptr<UIWindow> window() const;

    // Layout: a size change of the bounds marks the view; layoutIfNeeded runs layoutSubviews on
    // marked views, this one first, then its subviews.
    virtual void layoutSubviews() {}
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size available) const;
    void sizeToFit();

    // Hit testing, with the point in this view's coordinates. Hidden views, views with user
    // interaction off and views at alpha below 0.01 are never hit; subviews are tried front first.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;
    bool canReceiveTouches() const;

    // Coordinate conversion; a null view stands for the window.
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(Rect rect, const View* view) const;
    Rect convertRectFromView(Rect rect, const View* view) const;
    // This view's coordinates to the top of its hierarchy (the window).
    AffineTransform transformToWindow() const;
    Point locationOfTouch(const Touch& touch) const;
    Point previousLocationOfTouch(const Touch& touch) const;

    // Touches, locations in window points. The default hands them to the superview.
    virtual void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event);
    virtual void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event);
    // Pinch and rotation from the wheel; answer true when handled, else the superview is asked.
    virtual bool handleGesture(const GestureEvent& gesture);

    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Drawing in the view's own coordinates; the base draws the background and the border.
    virtual void draw(DrawContext& context) const;

    // What is drawn while an animation runs (the model values otherwise).
    Point presentedCenter() const;
    Size presentedSize() const;
    float presentedAlpha() const;
    AffineTransform presentedTransform() const;
    Color presentedBackgroundColor() const;
    // The map from this view's coordinates to its superview's for the given values.
    static AffineTransform localToSuperview(Point center, Rect bounds, const AffineTransform& transform);

protected:
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    // Moves the bounds origin alone (scrolling): no layout, no animation.
    void setBoundsOrigin(Point origin) { bounds_.origin = origin; }
    // Applied to each subview when this view's bounds size changed from `oldSize`.
    void resizeSubviews(Size oldSize);

private:
    friend class ViewAnimator;
    struct Presented;

    void setGeometry(Point center, Size size);
    void detachFromSuperview();
    // Subviews added while the view was being made (before a shared_ptr owned it) could not
    // point back to it yet: they do once it is placed in a superview.
    void adoptSubviews();
    void attach(std::shared_ptr<View> view, std::size_t index);
    void notifyWindowChange(bool hadWindow);
    std::size_t indexOf(const View& subview) const;
    static Rect autoresized(Rect frame, unsigned mask, Size oldSize, Size newSize);
    void setPresented(AnimatableProperty property, const float* values);
    void clearPresented(AnimatableProperty property);

    Point center_;
    Rect bounds_;
    AffineTransform transform_;
    float alpha_ = 1;
    bool hidden_ = false;
    Color backgroundColor_ = Color::clear();
    bool userInteractionEnabled_ = true;
    bool clipsToBounds_ = false;
    float borderWidth_ = 0;
    Color borderColor_ = Color::black();
    unsigned autoresizingMask_ = Autoresizing::None;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    int tag_ = 0;
    float contentScaleFactor_ = 0;
    std::string restorationIdentifier_;
    std::string accessibilityLabel_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::unique_ptr<Presented> presented_;
};

} // namespace platform
