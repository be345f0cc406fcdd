/*
 * Builds each row as two buttons, text and icon, parks them beyond opposite edges and slides them
 * into a centred block. A tap on a row or beside the rows goes through report and then dismiss,
 * while a direct dismiss closes the menu without reporting. The selection block is given up at its
 * first use, so later taps during the slide out report nothing. Positions come from the bounds at
 * building time, so the frame must be set before.
 */
#include "app/views/MenuView.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/ViewAnimator.h"

namespace {

// A tap on the rows' area that hits no row reaches the menu as a tap beside the rows.
class RowsScrollView : public platform::ScrollView {
public:
    using ScrollView::ScrollView;
    std::function<void()> missed;
    void touchesEnded(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override {
        // Read before the base class handles the end of the touch, which may clear the dragging
        // state; a touch that ends a scroll must not close the menu.
        const bool wasDragging = isDragging();
        ScrollView::touchesEnded(touches, event);
        if (!wasDragging && missed) missed();
    }
};

} // namespace

MenuView::MenuView() { setAutoresizingMask(platform::Autoresizing::FlexibleSize); }

// Text and icon of a row carry the same tag, so either reports the row. The action holds the menu
// weakly, because the menu owns the button and a strong reference would keep both alive.
std::shared_ptr<platform::Button> MenuView::rowButton(int index, platform::Rect frame) {
    auto button = std::make_shared<platform::Button>(platform::ButtonType::Custom, frame);
    button->setTag(index);
    std::weak_ptr<View> weak = weak_from_this();
    button->addAction(
        [weak](platform::Control& sender) {
            if (auto self = std::static_pointer_cast<MenuView>(weak.lock())) self->buttonPressed(sender);
        },
        platform::ControlEvent::TouchUpInside);
    return button;
}

void MenuView::buildMenuWithTitle(const std::string& title, const std::vector<std::string>& items,
                                  const std::vector<std::string>& images) {
    const float W = bounds().width(), H = bounds().height();
    const float n = float(items.size());
    // Space above the title, equal to that below the last row: with a height of 480 and 5 rows,
    // (480 - 200 - 70) / 2 = 105, so the rows run from 175 to 375.
    const float B = (H - rowHeight * n - titleAreaHeight) / 2;

    titleLabel_ = std::make_shared<platform::Label>(platform::Rect::make(0, -titleHeight, W, titleHeight), title);
    titleLabel_->setFont("Helvetica Neue", 30);
    titleLabel_->setTextColor(platform::Color::white());
    titleLabel_->setTextAlignment(platform::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    addSubview(titleLabel_);

    // The area reaches down to the menu's bottom edge, so a tap below the last row lands here and
    // arrives through missed.
    auto rows = std::make_shared<RowsScrollView>(platform::Rect::make(0, B + titleAreaHeight, W, H - (B + titleAreaHeight)));
    std::weak_ptr<View> weak = weak_from_this();
    rows->missed = [weak] {
        if (auto self = std::static_pointer_cast<MenuView>(weak.lock())) self->touchOutsideRows();
    };
    scrollView_ = rows;
    addSubview(scrollView_);

    float widest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float y = rowHeight * float(i);
        // Texts wait at the right edge and icons beyond the left one, already at their final
        // height; the slide changes only x.
        auto text = rowButton(int(i), platform::Rect::make(W, y, W / 2, rowHeight));
        text->setTitle(items[i]);
        text->setTintColor(platform::Color::white());
        text->setTitleColor(platform::Color::white());
        text->setTitleShrinksToFit(true);
        // The 5 centres an icon of 30 in a row of 40.
        auto icon = rowButton(int(i), platform::Rect::make(-iconSize, y + 5, iconSize, iconSize));
        // Fewer images than items leave the remaining rows without a picture.
        if (i < images.size()) icon->setImage(platform::UIImage::named(images[i]));
        icon->setImageContentMode(platform::ContentMode::AspectFit);
        scrollView_->addSubview(text);
        scrollView_->addSubview(icon);
        tbuttons_.push_back(text);
        ibuttons_.push_back(icon);
        widest = std::max(widest, platform::TextLayout::measure(items[i], "", textFontSize).width);
    }
    // The 50 equals iconSize plus iconToText, the distance from the block's left edge to its
    // texts.
    blockWidth_ = widest + 50;
    scrollView_->setContentSize({W, std::max(scrollView_->bounds().height(), rowHeight * n)});
    setBackgroundColor(platform::Color::clear());

    // For a width of 320 and a widest text of 100 the block is 150 wide and starts at 85; the
    // texts start at 135 and end by 235, leaving 85 on the right.
    const float L = (W - blockWidth_) / 2;
    platform::ViewAnimator::animate(slideDuration, [this, B, L] {
        setBackgroundColor(platform::Color::grey(0.25f, 0.75f));
        titleLabel_->setFrame(platform::Rect::make(0, B, bounds().width(), titleHeight));
        for (const auto& icon : ibuttons_) icon->setFrame(platform::Rect::make(L, icon->frame().minY(), iconSize, iconSize));
        for (const auto& text : tbuttons_)
            text->setFrame(platform::Rect::make(L + iconSize + iconToText, text->frame().minY(), text->frame().width(),
                                                text->frame().height()));
    });
}

void MenuView::report(int index) {
    // Taken out before the call, so a tap or a new block set from inside the callback meets a
    // clean state. The explicit null is needed because a move alone need not leave the source
    // empty.
    auto block = std::move(selectionBlock_);
    selectionBlock_ = nullptr;
    if (block) block(index);
}

void MenuView::buttonPressed(platform::Control& button) {
    // The callback may drop the owner's last reference, and dismiss still needs the object
    // afterwards.
    auto keepAlive = shared_from_this();
    report(button.tag());
    dismiss();
}

void MenuView::touchOutsideRows() {
    auto keepAlive = shared_from_this();
    report(-1);
    dismiss();
}

void MenuView::touchesBegan(const std::vector<platform::Touch>&, const platform::UIEvent&) { touchOutsideRows(); }

void MenuView::dismiss() {
    // Outside a superview there is nothing to slide out or remove.
    if (!superview()) return;
    std::weak_ptr<View> weak = weak_from_this();
    const float W = bounds().width();
    // The title's y is relative to the menu, so the menu's own offset is taken off: at 60 down,
    // -50 - 60 = -110 puts the title just above the superview's top.
    const float top = -titleHeight - frame().minY();
    platform::ViewAnimator::animate(
        slideDuration,
        [this, W, top] {
            setBackgroundColor(platform::Color::clear());
            if (titleLabel_) titleLabel_->setFrame(platform::Rect::make(0, top, W, titleHeight));
            for (const auto& text : tbuttons_) {
                platform::Rect f = text->frame();
                text->setFrame(platform::Rect::make(f.minX() + W, f.minY(), f.width(), f.height()));
            }
            for (const auto& icon : ibuttons_) {
                platform::Rect f = icon->frame();
                icon->setFrame(platform::Rect::make(-f.width(), f.minY(), f.width(), f.height()));
            }
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}
