#pragma once

#include "app/views/BaseBarView.h"

// A panel that floats over the picture and fades in and out (its alpha, not its hidden state).
// Touches on its empty parts reach the views below.
class FloatingView : public BaseBarView {
public:
    static constexpr double fadeDuration = 0.25;

    using BaseBarView::BaseBarView;

    // Apply layout the caller's changes left pending (the values themselves are not used).
    void moveViewToXPosition(float x, float y, bool animated);
    void moveViewWithWidth(float width, float height, bool animated);
    // Fades to alpha 0 (hidden) or 1; hiding also clears the selection.
    void setHidden(bool hidden, bool animated);
    using BaseBarView::setHidden;
    // Puts the view's bottom on its superview's bottom.
    void moveToBottom();
    std::shared_ptr<platform::View> hitTest(platform::Point point) override;
};
