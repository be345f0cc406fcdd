#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {

class Label;

enum class TableCellAccessory { None, Checkmark, DisclosureIndicator };

// One row of a table: a text, an optional detail text on the right, and an accessory at the
// trailing edge (a mark, a chevron, or a view of its own such as a Switch, which then takes its
// own clicks). Cells are reused as rows scroll by: the data source sets every part each time.
class TableViewCell : public View {
public:
    static constexpr float accessoryWidth = 30;
    static constexpr float margin = 15;

    explicit TableViewCell(Rect frame = {});

    Label& textLabel() { return *text_; }
    Label& detailTextLabel() { return *detail_; }
    const Label& textLabel() const { return *text_; }
    const Label& detailTextLabel() const { return *detail_; }
    TableCellAccessory accessory() const { return accessory_; }
    void setAccessory(TableCellAccessory accessory) { accessory_ = accessory; }
    // Shown instead of the accessory mark; nullptr removes it.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // Back to an empty row before the data source fills it again.
    void prepareForReuse();

    void layoutSubviews() override;
    void draw(DrawContext& context) const override;

private:
    std::shared_ptr<Label> text_;
    std::shared_ptr<Label> detail_;
    std::shared_ptr<View> accessoryView_;
    TableCellAccessory accessory_ = TableCellAccessory::None;
    bool highlighted_ = false;
};

} // namespace platform
