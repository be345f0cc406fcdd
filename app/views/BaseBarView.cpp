/*
 * Lays out a bar's square buttons in equal slots and tracks which one is highlighted. One list
 * keeps the buttons in the order they were added; a second, sorted by x when first needed, decides
 * slots and indexes. Layout overwrites the frames that the sort reads, so it fetches the sorted
 * list before it places anything. A drag asks the host to stop its tutorial.
 */
#include "app/views/BaseBarView.h"

#include <algorithm>

#include "app/views/BarViewHost.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/ui/Button.h"

platform::Color BaseBarView::plainTint() { return platform::Color::grey(2.0f / 3.0f); }
platform::Color BaseBarView::selectedTint() { return platform::Color::rgba(1, 1, 0.75f, 1); }
platform::Color BaseBarView::selectedFavoriteTint() { return platform::Color::rgba(1, 0.75f, 0.75f, 1); }

BaseBarView::BaseBarView(platform::Rect frame) : ScrollView(frame) {}

void BaseBarView::awakeFromNib() {
    makeSpaceForHiddenButtons_ = true;
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(std::dynamic_pointer_cast<platform::ScrollViewDelegate>(shared_from_this()));
    adjustButtonSettings();
}

void BaseBarView::addButton(std::shared_ptr<platform::Button> button) {
    if (!button) return;
    addSubview(button);
    buttons_.push_back(std::move(button));
    setNeedsLayout();
}

const std::vector<std::shared_ptr<platform::Button>>& BaseBarView::sortedButtons() const {
    // The order is kept once made, because layout rewrites the x values: in a vertical bar,
    // buttons with the same inset all end up at the same x.
    if (!sortedButtons_) {
        sortedButtons_ = buttons_;
        // The stable sort leaves buttons with equal x in the order they were added.
        std::stable_sort(sortedButtons_->begin(), sortedButtons_->end(),
                         [](const auto& a, const auto& b) { return a->frame().minX() < b->frame().minX(); });
    }
    return *sortedButtons_;
}

void BaseBarView::setSortedButtons(std::vector<std::shared_ptr<platform::Button>> buttons) {
    // Only buttons still inside this bar are detached; one that has since moved to another view
    // stays there.
    for (const auto& old : buttons_)
        if (old->superview().get() == this) old->removeFromSuperview();
    for (const auto& button : buttons) addSubview(button);
    buttons_ = buttons;
    sortedButtons_ = std::move(buttons);
    setNeedsLayout();
}

int BaseBarView::indexOfButton(const platform::Button& button) const {
    const auto& sorted = sortedButtons();
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i].get() == &button) return int(i);
    return -1;
}

void BaseBarView::setInset(int inset) {
    inset_ = inset;
    setNeedsLayout();
}

void BaseBarView::adjustButtonSettings() {
    for (const auto& button : buttons_) {
        button->setTintColor(plainTint());
        button->setImageContentMode(platform::ContentMode::AspectFit);
        button->setTitleColor(button->tintColor());
        button->setAdjustsImageWhenHighlighted(false);
        button->setTitleShrinksToFit(true);
    }
}

void BaseBarView::setButton(platform::Button& button, bool highlighted) {
    const platform::Color tint = highlighted ? selectedTint() : plainTint();
    button.setTintColor(tint);
    button.setTitleColor(tint);
}

void BaseBarView::setFavoriteButton(platform::Button& button, bool highlighted) {
    const platform::Color tint = highlighted ? selectedFavoriteTint() : plainTint();
    button.setTintColor(tint);
    button.setTitleColor(tint);
}

void BaseBarView::setSelectedButton(const std::shared_ptr<platform::Button>& button) {
    // Choosing the same button again skips the reset, and null clears the highlight without
    // setting another.
    if (auto old = selectedButton_.lock(); old && old != button) setButton(*old, false);
    selectedButton_ = button;
    if (button) setButton(*button, true);
}

void BaseBarView::defaultAction(platform::Button& button) {
    setSelectedButton(std::static_pointer_cast<platform::Button>(button.shared_from_this()));
}

void BaseBarView::layoutSubviews() {
    const platform::Size size = bounds().size;
    // The comparison is strict, so a square bar counts as vertical.
    const bool horizontal = size.width > size.height;
    const float along = std::max(size.width, size.height), across = std::min(size.width, size.height);
    const auto& sorted = sortedButtons();
    const int n = makeSpaceForHiddenButtons_
                      ? int(sorted.size())
                      : int(std::count_if(sorted.begin(), sorted.end(), [](const auto& b) { return !b->isHidden(); }));
    // With no buttons to place, this returns before n is used as a divisor below.
    if (n == 0) {
        setContentSize(horizontal ? platform::Size{0, across} : platform::Size{across, 0});
        return;
    }
    // Few buttons share the whole length, while more than the limit keep a minimum slot and
    // scroll. On a phone, a bar 325 long gives 4 buttons 81.25 each; 10 buttons get 325 / 6.5 = 50
    // each and a content length of 500.
    const float slot = along / std::min(float(n), platform::isPhone() ? phoneSlots : otherSlots);
    const auto fullSize = host() ? host()->fullSizeButton() : nullptr;
    int k = 0;
    for (const auto& button : sorted) {
        if (button->isHidden() && !makeSpaceForHiddenButtons_) continue;
        const float inset = button == fullSize ? 0.0f : float(inset_);
        // A bar 50 across with inset 5 gives buttons of 40; an inset above half the bar gives 0
        // instead of a negative side.
        const float side = std::max(0.0f, across - 2 * inset);
        // Vertical slots are counted from the end, since y grows downwards: with n = 4 and slot
        // 50, button 0 is centred at 175 and button 3 at 25.
        const float centre = horizontal ? slot * (float(k) + 0.5f) : slot * (float(n - k) - 0.5f);
        button->setFrame(horizontal ? platform::Rect::make(centre - side / 2, inset, side, side)
                                    : platform::Rect::make(inset, centre - side / 2, side, side));
        ++k;
    }
    const platform::Size content =
        horizontal ? platform::Size{slot * float(n), across} : platform::Size{across, slot * float(n)};
    // The comparison has to come before setContentSize, which replaces the old size it reads.
    const bool newContent = !(content.width == contentSize().width && content.height == contentSize().height);
    setContentSize(content);
    // A vertical bar counts from the bottom: with new buttons (or turned) it shows its first ones,
    // not its last. A bar the user has scrolled keeps its place until its buttons change.
    if (newContent && !horizontal) setContentOffset({0, std::max(0.0f, content.height - size.height)});
}

void BaseBarView::scrollViewWillBeginDragging(platform::ScrollView&) {
    if (auto h = host()) h->stopTutorial();
}
