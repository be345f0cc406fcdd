#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A row of dots, one per page, the current one brighter. A tap on the left or right half of the
// control moves one page that way and sends ValueChanged.
class PageControl : public Control {
public:
    static constexpr float dotDiameter = 7;
    static constexpr float defaultIndicatorMargin = 9;  // between neighbouring dots

    explicit PageControl(Rect frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
    float indicatorMargin() const { return margin_; }
    void setIndicatorMargin(float margin) { margin_ = margin; }
    void setPageIndicatorTintColor(Color colour) { dotColour_ = colour; }
    void setCurrentPageIndicatorTintColor(Color colour) { currentDotColour_ = colour; }

    Size sizeForNumberOfPages(int pages) const;
    // Where the dot of a page is drawn, in the control's coordinates.
    Rect dotRect(int page, Rect box) const;

    Size sizeThatFits(Size available) const override;
    void draw(DrawContext& context) const override;

protected:
    void endTracking(Point at, bool inside) override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    float margin_ = defaultIndicatorMargin;
    Color dotColour_ = Color::white(0.35f);
    Color currentDotColour_ = Color::white();
};

} // namespace platform
