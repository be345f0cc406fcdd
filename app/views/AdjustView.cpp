/*
 * Turns a selection into an index for the host; the base's selected button is not touched, and
 * null or foreign buttons do nothing.
 */
#include "app/views/AdjustView.h"

#include "app/views/BarViewHost.h"

void AdjustView::setSelectedButton(const std::shared_ptr<platform::Button>& button) {
    if (!button) return;
    const int index = indexOfButton(*button);
    if (index < 0) return;
    if (auto h = host()) h->adjustViewDidSelectButtonWithIndex(index);
}
