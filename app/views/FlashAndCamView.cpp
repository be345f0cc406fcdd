/*
 * Switches the bar to its group layout on waking and answers a hit on the bar itself with null.
 */
#include "app/views/FlashAndCamView.h"

void FlashAndCamView::awakeFromNib() {
    AttachedView::awakeFromNib();
    flashAndCamView_ = true;
}

std::shared_ptr<platform::View> FlashAndCamView::hitTest(platform::Point point) {
    auto hit = AttachedView::hitTest(point);
    return hit.get() == this ? nullptr : hit;
}
