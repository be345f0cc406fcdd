/*
 * Lays out, fades and places a floating bar, and lets touches on its empty parts through. Both
 * move calls run the pending layout, animated on request; moveViewWithWidth first marks the layout
 * as needed.
 */
#include "app/views/FloatingView.h"

#include "platform/ui/ViewAnimator.h"

void FloatingView::moveViewToXPosition(float, float, bool animated) {
    if (animated) platform::ViewAnimator::animate(fadeDuration, [this] { layoutIfNeeded(); });
    else layoutIfNeeded();
}

void FloatingView::moveViewWithWidth(float, float, bool animated) {
    setNeedsLayout();
    if (animated) platform::ViewAnimator::animate(fadeDuration, [this] { layoutIfNeeded(); });
    else layoutIfNeeded();
}

void FloatingView::setHidden(bool hidden, bool animated) {
    // Hiding drops the selection first; after that only alpha changes, and the view's own hidden
    // flag is left alone.
    if (hidden) setSelectedButton(nullptr);
    const float alpha = hidden ? 0 : 1;
    if (animated) platform::ViewAnimator::animate(fadeDuration, [this, alpha] { setAlpha(alpha); });
    else platform::ViewAnimator::performWithoutAnimation([this, alpha] { setAlpha(alpha); });
}

void FloatingView::moveToBottom() {
    const auto parent = superview();
    if (!parent) return;
    platform::Rect f = frame();
    // A bar 60 high in a parent 400 high lands at y = 340.
    f.origin.y = parent->bounds().height() - f.height();
    platform::ViewAnimator::performWithoutAnimation([&] { setFrame(f); });
}

std::shared_ptr<platform::View> FloatingView::hitTest(platform::Point point) {
    auto hit = BaseBarView::hitTest(point);
    return hit.get() == this ? nullptr : hit;
}
