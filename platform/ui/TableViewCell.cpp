/*
 * Arranges and paints one table row: the two texts are label subviews, while the highlight,
 * separator and accessory mark are drawn by the cell itself. Layout and drawing both count from
 * the same margin and accessoryWidth, so the mark falls in the strip the labels leave free. An
 * accessory view replaces the mark in both. A reused cell is emptied by prepareForReuse before it
 * is filled again.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/ui/DrawContext.h"
#include "platform/ui/Label.h"

namespace platform {

TableViewCell::TableViewCell(Rect frame)
    : View(frame), text_(std::make_shared<Label>()), detail_(std::make_shared<Label>()) {
    setBackgroundColor(Color::white());
    text_->setFont("", 17);
    detail_->setFont("", 17);
    detail_->setTextColor(Color::grey(0.55f));
    detail_->setTextAlignment(TextAlignment::Right);
    addSubview(text_);
    addSubview(detail_);
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_ == view) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

// Resets texts, accessory and highlight only. A font or colour changed on a label stays, so
// whoever changes one must set it for each row.
void TableViewCell::prepareForReuse() {
    text_->setText({});
    detail_->setText({});
    accessory_ = TableCellAccessory::None;
    setAccessoryView(nullptr);
    highlighted_ = false;
}

// A 320-point row with a mark: trailing is 305 - 30 = 275 and width 260, so a detail spans 145 to
// 275 and the text 15 to 145.
void TableViewCell::layoutSubviews() {
    const Rect box = bounds();
    float trailing = box.maxX() - margin;
    if (accessoryView_) {
        const Size size = accessoryView_->sizeThatFits(box.size);
        accessoryView_->setFrame(Rect::make(trailing - size.width, box.midY() - size.height * 0.5f, size.width,
                                            size.height));
        trailing -= size.width + 8;
    } else if (accessory_ != TableCellAccessory::None) {
        trailing -= accessoryWidth;
    }
    const float width = std::max(0.0f, trailing - margin);
    // The text takes what the detail leaves, the detail at most half the row.
    const float detailWidth = detail_->text().empty() ? 0 : width * 0.5f;
    text_->setFrame(Rect::make(margin, 0, width - detailWidth, box.height()));
    detail_->setFrame(Rect::make(trailing - detailWidth, 0, detailWidth, box.height()));
}

void TableViewCell::draw(DrawContext& context) const {
    View::draw(context);
    const Rect box = context.bounds();
    if (highlighted_) context.fillRect(box, Color::grey(0.85f));
    context.fillRect(Rect::make(box.minX() + margin, box.maxY() - 0.5f, box.width() - margin, 0.5f), Color::grey(0.8f));
    // The separator is already down, so a row with a view of its own still has one.
    if (accessoryView_) return;
    const Color mark = accessory_ == TableCellAccessory::Checkmark ? Color::rgba(0.0f, 0.478f, 1.0f) : Color::grey(0.7f);
    const float x = box.maxX() - margin - accessoryWidth * 0.5f;
    const float y = box.midY();
    switch (accessory_) {
    case TableCellAccessory::Checkmark:
        // Two strokes of small squares: the short one down to the corner, the long one up.
        for (int i = 0; i <= 4; ++i) context.fillRect(Rect::make(x - 7 + i, y + i - 1, 2.5f, 2.5f), mark);
        // Starts at (x - 3, y + 3), where the short stroke ended, and climbs to (x + 6, y - 6.9).
        for (int i = 0; i <= 9; ++i) context.fillRect(Rect::make(x - 3 + i, y + 3 - i * 1.1f, 2.5f, 2.5f), mark);
        break;
    case TableCellAccessory::DisclosureIndicator:
        // The two arms close in from y - 6 and y + 5 and meet at x + 2, which makes the point of
        // the chevron.
        for (int i = 0; i <= 5; ++i) {
            context.fillRect(Rect::make(x - 3 + i, y - 6 + i, 2, 2), mark);
            context.fillRect(Rect::make(x - 3 + i, y + 5 - i, 2, 2), mark);
        }
        break;
    case TableCellAccessory::None: break;
    }
}

} // namespace platform
