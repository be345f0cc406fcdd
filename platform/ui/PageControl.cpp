/*
 * Lays out, draws and tracks a centred row of page dots. The setters keep the current page within
 * the pages there are and send nothing; a touch that ends inside the control sends ValueChanged,
 * and only when the page really changes.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/DrawContext.h"

namespace platform {

PageControl::PageControl(Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Clamps the current page again: going from 5 pages to 3 while on page 4 leaves page 2, and no
    // pages leave 0.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(0, pages_ - 1)); }

Size PageControl::sizeForNumberOfPages(int pages) const {
    if (pages <= 0) return {0, dotDiameter};
    // Three pages at the default margin take 3 * 7 + 2 * 9 = 39 points.
    return {float(pages) * dotDiameter + float(pages - 1) * margin_, dotDiameter};
}

Size PageControl::sizeThatFits(Size) const {
    Size dots = sizeForNumberOfPages(pages_);
    return {dots.width + 2 * margin_, std::max(dots.height * 3, 20.0f)};
}

Rect PageControl::dotRect(int page, Rect box) const {
    Size row = sizeForNumberOfPages(pages_);
    float x = box.midX() - row.width * 0.5f + float(page) * (dotDiameter + margin_);
    return Rect::make(x, box.midY() - dotDiameter * 0.5f, dotDiameter, dotDiameter);
}

void PageControl::draw(DrawContext& context) const {
    View::draw(context);
    if (pages_ == 0 || (pages_ == 1 && hidesForSinglePage_)) return;
    for (int page = 0; page < pages_; ++page)
        context.fillEllipse(dotRect(page, context.bounds()), page == current_ ? currentDotColour_ : dotColour_);
}

void PageControl::endTracking(Point at, bool inside) {
    if (!inside || pages_ == 0) return;
    int next = std::clamp(current_ + (at.x < bounds().midX() ? -1 : 1), 0, pages_ - 1);
    // At either end the clamp gives the same page back, so no event goes out.
    if (next == current_) return;
    current_ = next;
    sendActions(ControlEvent::ValueChanged);
}

} // namespace platform
