/*
 * Turns a hit on the view itself into none, while subviews stay touchable.
 */
#include "app/views/UprightView.h"

std::shared_ptr<platform::View> UprightView::hitTest(platform::Point point) {
    auto hit = View::hitTest(point);
    return hit.get() == this ? nullptr : hit;
}
