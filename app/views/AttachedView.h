#pragma once

#include "app/views/BaseBarView.h"

// A bar attached to an edge of the screen that slides out of sight and back. In portrait it spans
// the width, `defaultY` points from the top (from the bottom when negative); in landscape it spans
// the height, `defaultY` points from the left (from the right when negative). Hidden, it lies 20
// points beyond its edge. The flash-and-camera variant keeps its own length, 10 points from the
// right (portrait) or the top (landscape).
class AttachedView : public BaseBarView {
public:
    static constexpr double slideDuration = 0.25;
    static constexpr float hiddenDistance = 20;
    static constexpr float groupMargin = 10;

    using BaseBarView::BaseBarView;

    void awakeFromNib() override;

    int defaultY() const { return defaultY_; }
    void setDefaultY(int y) { defaultY_ = y; }
    bool shouldBeHidden() const { return shouldBeHidden_; }
    bool isFlashAndCamView() const { return flashAndCamView_; }

    // The frame for the interface orientation in the superview's present size.
    platform::Rect rectForOrientation(int orientation, bool hidden) const;
    // Slides (with a fade) to the frame of the wanted state for the host's orientation, or sets it.
    void moveViewHidden(bool hidden, bool animated);
    // The frame for the orientation in the present state, and how the bar follows its superview.
    void rotateFor(int orientation);

protected:
    bool flashAndCamView_ = false;

private:
    int orientation() const;

    bool shouldBeHidden_ = false;
    int defaultY_ = 0;
};
