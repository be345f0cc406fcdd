/*
 * Keeps one selected row in a list of texts and draws the others around it by their distance from
 * it. Drags, wheel notches and clicks all end in choose, which clamps the row and sends
 * ValueChanged only on a real change; setChoices and selectRow set the selection silently. A touch
 * is either a drag, which selects while it moves, or a click, which selects when it ends.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/runloop/TouchInput.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/TextLayout.h"

namespace platform {

namespace {
// A drag shorter than this is a click.
constexpr float clickDistance = 6;
} // namespace

PickerView::PickerView(Rect frame) : Control(frame) {}

void PickerView::setChoices(std::vector<std::string> choices) {
    choices_ = std::move(choices);
    if (choices_.empty()) selected_ = -1;
    else if (selected_ < 0 || selected_ >= int(choices_.size())) selected_ = 0;
}

void PickerView::selectRow(int row) {
    if (row >= 0 && row < int(choices_.size())) selected_ = row;
}

void PickerView::choose(int row) {
    if (choices_.empty()) return;
    row = std::clamp(row, 0, int(choices_.size()) - 1);
    if (row == selected_) return;
    selected_ = row;
    sendActions(ControlEvent::ValueChanged);
}

void PickerView::moveSelection(int rows) { choose(selected_ + rows); }

int PickerView::rowAtPoint(Point point) const {
    if (choices_.empty() || !bounds().contains(point)) return -1;
    const float middle = bounds().midY();
    // With row 3 selected, a point 40 below the middle gives lround(40 / 32) = 1, so row 4.
    const int row = selected_ + int(std::lround((point.y - middle) / rowHeight));
    return row >= 0 && row < int(choices_.size()) ? row : -1;
}

Size PickerView::sizeThatFits(Size available) const {
    return {std::min(available.width, preferredWidth), rowHeight * visibleRows};
}

void PickerView::draw(DrawContext& context) const {
    View::draw(context);
    const Rect box = context.bounds();
    const float middle = box.midY();
    context.fillRect(Rect::make(box.minX(), middle - rowHeight / 2, box.width(), rowHeight), Color::grey(0.5f, 0.25f));
    const float lineHeight = TextLayout::lineHeight("", fontSize);
    for (int row = 0; row < int(choices_.size()); ++row) {
        const float centre = middle + float(row - selected_) * rowHeight;
        // Rows wholly above or below the box are skipped before their text is measured.
        if (centre + rowHeight / 2 < box.minY() || centre - rowHeight / 2 > box.maxY()) continue;
        const float width = TextLayout::measure(choices_[std::size_t(row)], "", fontSize).width;
        // Rows fade towards the wheel's edges.
        const float away = std::abs(centre - middle) / (box.height() / 2 + rowHeight);
        const Color colour = row == selected_ ? Color::black() : Color::grey(0.3f, std::max(0.2f, 1 - away));
        context.drawText({box.midX() - width / 2, centre - lineHeight / 2}, choices_[std::size_t(row)], "", fontSize,
                         colour);
    }
}

bool PickerView::handleGesture(const GestureEvent& gesture) {
    if (gesture.kind != GestureKind::Scroll || choices_.empty()) return false;
    // Turned away from the user the wheel shows the rows above.
    const int notches = int(std::lround(gesture.steps.y));
    if (notches != 0) moveSelection(-notches);
    return true;
}

void PickerView::beginTracking(Point at) {
    dragStartY_ = at.y;
    // Rows are counted from where the drag began, not from the last move, so rounding does not add
    // up.
    dragStartRow_ = selected_;
    dragged_ = false;
}

void PickerView::continueTracking(Point at) {
    const float moved = at.y - dragStartY_;
    // Once set this stays set, so a drag that comes back to its start does not end as a click.
    if (std::abs(moved) >= clickDistance) dragged_ = true;
    // Dragged up, the wheel brings the rows below into the band.
    if (dragged_) choose(dragStartRow_ - int(std::lround(moved / rowHeight)));
}

void PickerView::endTracking(Point at, bool) {
    if (dragged_) return;
    const int row = rowAtPoint(at);
    // The check is needed because choose clamps: -1 would select the first row.
    if (row >= 0) choose(row);
}

} // namespace platform
