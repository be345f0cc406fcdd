#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform {

class PanGestureRecognizer;
class ScrollView;

// What a scroll view reports, on the main thread. All optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A window onto a larger content: the content offset is the bounds origin. A finger that moves
// more than the pan distance along a scrollable axis drags the content; the view the finger came
// down on then gets its touches cancelled. Released, the content glides to a stop (or to the
// nearest page with paging) on the current Clock. Touches that land on the scroll view itself stay
// with it (subclasses may pass them on). The wheel scrolls it too. Scroll indicators are never drawn.
class ScrollView : public View {
public:
    // Paging and bouncing back take this long.
    static constexpr double snapDuration = 0.3;
    // One notch of the wheel moves unpaged content this far.
    static constexpr float wheelStep = 40.0f;
    // Speed lost per second while gliding: v(t) = v0·e^(−rate·t).
    static constexpr float decelerationRate = 2.0f;
    // Gliding ends below this speed (points per second).
    static constexpr float stopSpeed = 5.0f;

    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    Point contentOffset() const { return bounds().origin; }
    // Inside an animation block the offset moves step by step, reporting each step.
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    void scrollRectToVisible(Rect rect, bool animated);
    // The largest offset that keeps the content covering the view (never negative).
    Point maximumContentOffset() const;

    bool isPagingEnabled() const { return paging_; }
    void setPagingEnabled(bool paging) { paging_ = paging; }
    bool isScrollEnabled() const;
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    void setShowsHorizontalScrollIndicator(bool) {}
    void setShowsVerticalScrollIndicator(bool) {}
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    PanGestureRecognizer& panGestureRecognizer() { return *pan_; }

    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;
    // The wheel: a notch moves the content by wheelStep, or by a page with paging. Content that
    // scrolls only sideways takes the wheel's up and down as left and right.
    bool handleGesture(const GestureEvent& gesture) override;

protected:
    // Runs at every change of the content offset, before the delegate hears of it.
    virtual void didScroll() {}

private:
    class Pan;
    void handlePan();
    void beginDrag();
    void drag(Point translation);
    void endDrag(Point velocity);
    void glideTo(Point target, double duration, std::function<float(float)> easing);
    void applyOffset(Point offset);
    Point clamped(Point offset) const;
    Point pagingTarget(Point velocity) const;

    Size contentSize_;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    unsigned glideGeneration_ = 0;
    Point dragStartOffset_;
    Point dragStartTranslation_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

} // namespace platform
