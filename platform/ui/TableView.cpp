/*
 * Shows sectioned rows with views only for those in sight. reloadData copies the row counts and
 * header titles from the data source, and positions are computed from these copies, so the
 * source's changes show only after another reload. Scrolling and layout both lead to
 * layoutVisibleRows, which matches the cells and headers to the bounds and recycles cells through
 * reusable_. Taps and the Return key meet in selectRow, while the arrow keys only move the
 * highlight.
 */
#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"

namespace platform {

TableView::TableView(Rect frame) : ScrollView(frame) {
    setBackgroundColor(Color::grey(0.94f));
    setAlwaysBounceVertical(true);
    setClipsToBounds(true);
}

void TableView::setRowHeight(float height) {
    // Row lookups divide by this height, so it must stay above zero.
    rowHeight_ = std::max(1.0f, height);
    reloadData();
}

void TableView::setHeaderHeight(float height) {
    headerHeight_ = std::max(0.0f, height);
    reloadData();
}

// The order matters: fresh counts come first, as the highlight check and the content size rest on
// them, and the size must be known before the offset is limited. Without a data source the table
// becomes empty.
void TableView::reloadData() {
    rowCounts_.clear();
    headerTitles_.clear();
    if (auto source = source_.lock()) {
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int section = 0; section < sections; ++section) {
            rowCounts_.push_back(std::max(0, source->numberOfRows(*this, section)));
            headerTitles_.push_back(source->titleForHeader(*this, section));
        }
    }
    // Even cells whose rows remain go back to the pool, so that each row in sight is configured
    // anew.
    for (auto& [path, cell] : visible_) {
        cell->removeFromSuperview();
        reusable_.push_back(cell);
    }
    visible_.clear();
    for (auto& [section, header] : headers_) header->removeFromSuperview();
    headers_.clear();
    // The highlight is kept by position, whatever row now stands there.
    if (highlighted_ && !isValid(*highlighted_)) highlighted_.reset();
    updateContentSize();
    const Point limit = maximumContentOffset();
    // A shorter table may end above the old offset, so the offset is pulled back to the new limit.
    setContentOffset({std::min(contentOffset().x, limit.x), std::min(contentOffset().y, limit.y)});
    layoutVisibleRows();
}

int TableView::numberOfRows(int section) const {
    return section >= 0 && section < numberOfSections() ? rowCounts_[std::size_t(section)] : 0;
}

// A section out of range has 0 rows, so this rejects it too.
bool TableView::isValid(IndexPath path) const { return path.row >= 0 && path.row < numberOfRows(path.section); }

// A section without a title takes no header space. The index is not checked here, so callers must
// pass an existing section.
float TableView::sectionHeaderHeight(int section) const {
    return headerTitles_[std::size_t(section)].empty() ? 0 : headerHeight_;
}

// Sums the sections before this one, so passing the number of sections gives the whole height.
// With rows of 44, headers of 30 and titled sections of 3 and 2 rows, section 1 starts at 162 and
// the total is 280.
float TableView::sectionTop(int section) const {
    float top = 0;
    for (int s = 0; s < section && s < numberOfSections(); ++s)
        top += sectionHeaderHeight(s) + rowHeight_ * float(rowCounts_[std::size_t(s)]);
    return top;
}

void TableView::updateContentSize() { setContentSize({bounds().width(), sectionTop(numberOfSections())}); }

Rect TableView::rectForRow(IndexPath path) const {
    if (!isValid(path)) return {};
    const float top = sectionTop(path.section) + sectionHeaderHeight(path.section) + rowHeight_ * float(path.row);
    return Rect::make(0, top, bounds().width(), rowHeight_);
}

Rect TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    return Rect::make(0, sectionTop(section), bounds().width(), sectionHeaderHeight(section));
}

std::optional<IndexPath> TableView::indexPathForRowAt(Point point) const {
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    for (int section = 0; section < numberOfSections(); ++section) {
        const float rowsTop = sectionTop(section) + sectionHeaderHeight(section);
        const float y = point.y - rowsTop;
        // The earlier sections have been ruled out by now, so a point above these rows lies on a
        // header or above the content.
        if (y < 0) return std::nullopt;
        // With rows of 44, y = 100 gives row 2; if the section has only two rows, the search goes
        // on to the next one.
        const int row = int(std::floor(y / rowHeight_));
        if (row < rowCounts_[std::size_t(section)]) return IndexPath{section, row};
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath path) const {
    auto found = visible_.find(path);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

void TableView::layoutSubviews() {
    updateContentSize();
    layoutVisibleRows();
}

void TableView::didScroll() { layoutVisibleRows(); }

// Gives views to the rows and headers that overlap the visible part and takes them from the rest.
void TableView::layoutVisibleRows() {
    auto source = source_.lock();
    const Rect shown = bounds();
    // Rows out of sight are released before new ones are filled, so their cells can be used again
    // in the same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (isValid(it->first) && rectForRow(it->first).intersects(shown)) {
            ++it;
            continue;
        }
        it->second->removeFromSuperview();
        reusable_.push_back(it->second);
        it = visible_.erase(it);
    }
    for (auto it = headers_.begin(); it != headers_.end();) {
        if (rectForHeader(it->first).intersects(shown)) ++it;
        else {
            it->second->removeFromSuperview();
            it = headers_.erase(it);
        }
    }
    // Without a source nothing new can be configured, but what has left the view is already gone.
    if (!source) return;
    for (int section = 0; section < numberOfSections(); ++section) {
        const Rect header = rectForHeader(section);
        // Headers are made afresh when they come into sight; only cells are pooled.
        if (header.height() > 0 && header.intersects(shown) && !headers_.contains(section)) {
            auto label = std::make_shared<Label>(header.insetBy(TableViewCell::margin, 0),
                                                 headerTitles_[std::size_t(section)]);
            label->setFont("", 13);
            label->setTextColor(Color::grey(0.43f));
            addSubview(label);
            headers_[section] = label;
        }
        const float rowsTop = header.maxY();
        const int rows = rowCounts_[std::size_t(section)];
        // Goes straight to the rows in sight. With rowsTop 30, rows of 44 and a view from 100 to
        // 300, first is 1 and last is 6, cut to the section's rows. For a section wholly out of
        // sight first exceeds last, and the loop does not run.
        const int first = std::max(0, int(std::floor((shown.minY() - rowsTop) / rowHeight_)));
        const int last = std::min(rows - 1, int(std::floor((shown.maxY() - rowsTop) / rowHeight_)));
        for (int row = first; row <= last; ++row) {
            const IndexPath path{section, row};
            const Rect frame = rectForRow(path);
            // The same overlap test as in the release pass above, so the two agree about rows at
            // the edge.
            if (!frame.intersects(shown) || visible_.contains(path)) continue;
            std::shared_ptr<TableViewCell> cell;
            if (reusable_.empty()) cell = std::make_shared<TableViewCell>(frame);
            else {
                cell = std::move(reusable_.back());
                reusable_.pop_back();
                cell->setFrame(frame);
            }
            // Runs for new cells as well, and before configureCell, so that the reset cannot wipe
            // what the source sets.
            cell->prepareForReuse();
            source->configureCell(*this, *cell, path);
            // A pooled cell may carry the highlight of its former row, so it is set from
            // highlighted_ each time.
            cell->setHighlighted(highlighted_ == path);
            cell->setNeedsLayout();
            cell->layoutIfNeeded();
            addSubview(cell);
            visible_[path] = cell;
        }
    }
}

void TableView::scrollToRow(IndexPath path, bool animated) {
    if (isValid(path)) scrollRectToVisible(rectForRow(path), animated);
}

void TableView::selectRow(IndexPath path) {
    if (!isValid(path)) return;
    // The highlight is set before the callback runs and stays on the row afterwards.
    setHighlighted(path);
    if (onSelect_) onSelect_(*this, path);
}

void TableView::setHighlighted(std::optional<IndexPath> path) {
    highlighted_ = path;
    // Goes through all cells in sight, so it also clears a highlight that a press put on a cell
    // directly.
    for (auto& [shownPath, cell] : visible_) cell->setHighlighted(shownPath == path);
}

// With sections of 2 and 3 rows, a step down from {0, 1} gives {1, 0}. At either end the row stays
// the same; with no start, down gives the first row and up the last.
std::optional<IndexPath> TableView::step(std::optional<IndexPath> from, int direction) const {
    // Row positions in one running order across the sections.
    std::vector<IndexPath> order;
    for (int section = 0; section < numberOfSections(); ++section)
        for (int row = 0; row < rowCounts_[std::size_t(section)]; ++row) order.push_back({section, row});
    if (order.empty()) return std::nullopt;
    if (!from) return direction > 0 ? order.front() : order.back();
    auto at = std::find(order.begin(), order.end(), *from);
    // The starting row no longer exists, so begin again at the top.
    if (at == order.end()) return order.front();
    const auto index = std::clamp<std::ptrdiff_t>((at - order.begin()) + direction, 0, std::ptrdiff_t(order.size()) - 1);
    return order[std::size_t(index)];
}

bool TableView::keyPressed(const KeyPress& press) {
    switch (press.key) {
    case Key::Up:
    case Key::Down: {
        auto next = step(highlighted_, press.key == Key::Down ? 1 : -1);
        if (!next) return false;
        setHighlighted(next);
        scrollToRow(*next, false);
        return true;
    }
    case Key::Return:
        // Key repeats are refused, so holding Return selects only once.
        if (!highlighted_ || press.repeat) return false;
        selectRow(*highlighted_);
        return true;
    default: return false;
    }
}

void TableView::touchesBegan(const std::vector<Touch>& touches, const UIEvent&) {
    pressed_.reset();
    if (touches.size() != 1) return;
    pressed_ = indexPathForRowAt(convertPointFromView(touches.front().location, nullptr));
    // Lights the cell without changing highlighted_, so that a press that comes to nothing can be
    // undone.
    if (auto cell = pressed_ ? cellForRow(*pressed_) : nullptr) cell->setHighlighted(true);
}

void TableView::touchesEnded(const std::vector<Touch>& touches, const UIEvent&) {
    auto pressed = pressed_;
    pressed_.reset();
    if (!pressed || touches.empty()) return;
    // Only a lift on the row first pressed selects it; otherwise the highlight from before the
    // press returns.
    if (indexPathForRowAt(convertPointFromView(touches.front().location, nullptr)) == pressed) selectRow(*pressed);
    else setHighlighted(highlighted_);
}

void TableView::touchesCancelled(const std::vector<Touch>&, const UIEvent&) {
    pressed_.reset();
    setHighlighted(highlighted_);
}

} // namespace platform
