#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace platform {

// A wheel of choices: a column of texts centred on the selected one, which lies in a band across
// the middle. A vertical drag turns it row by row, the mouse wheel a row a notch, a click on a
// row above or below the band chooses that row; each change of the selection sends ValueChanged.
class PickerView : public Control {
public:
    static constexpr float rowHeight = 32;
    static constexpr int visibleRows = 5;
    static constexpr float fontSize = 20;
    // The width it asks for beside a title (less when less is there).
    static constexpr float preferredWidth = 260;

    explicit PickerView(Rect frame = {});

    const std::vector<std::string>& choices() const { return choices_; }
    // Keeps the selection when it is still a choice, else selects the first.
    void setChoices(std::vector<std::string> choices);
    // -1 with no choices.
    int selectedRow() const { return selected_; }
    // Without an event; a row out of range is ignored.
    void selectRow(int row);
    // Moves the selection by `rows` (negative: up), within the choices; sends ValueChanged when it moved.
    void moveSelection(int rows);
    // The row drawn at a point of the view, or -1.
    int rowAtPoint(Point point) const;

    Size sizeThatFits(Size available) const override;
    void draw(DrawContext& context) const override;
    bool handleGesture(const GestureEvent& gesture) override;

protected:
    void beginTracking(Point at) override;
    void continueTracking(Point at) override;
    void endTracking(Point at, bool inside) override;

private:
    void choose(int row);

    std::vector<std::string> choices_;
    int selected_ = -1;
    float dragStartY_ = 0;
    int dragStartRow_ = 0;
    bool dragged_ = false;
};

} // namespace platform
