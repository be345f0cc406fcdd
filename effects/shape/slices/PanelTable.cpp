/*
 * Keeps panel layouts that touches edit while drawing reads copies of them, with one lock covering
 * each access. Every layout starts from what the builder returns.
 */
#include "effects/shape/slices/PanelTable.h"

#include <utility>

// layouts_ is filled by calling builder_, so builder_ must stay declared before it.
PanelTable::PanelTable(Builder layouts, std::vector<ColorMatrix> matrices)
    : builder_(std::move(layouts)), matrices_(std::move(matrices)), layouts_(builder_()) {}

void PanelTable::reset() {
    std::vector<PanelInfo> fresh = builder_();
    std::lock_guard lock(lock_);
    layouts_ = std::move(fresh);
}

int PanelTable::layoutCount() const {
    std::lock_guard lock(lock_);
    return static_cast<int>(layouts_.size());
}

std::vector<Panel> PanelTable::panels(int layout) const {
    std::lock_guard lock(lock_);
    if (layout < 0 || layout >= static_cast<int>(layouts_.size())) return {};
    return layouts_[std::size_t(layout)].panels;
}

void PanelTable::edit(int layout, const std::function<void(std::vector<Panel>&)>& change) {
    // The lock is held while `change` runs, so `change` must not call back into this table: the
    // mutex is not recursive.
    std::lock_guard lock(lock_);
    if (layout < 0 || layout >= static_cast<int>(layouts_.size())) return;
    change(layouts_[std::size_t(layout)].panels);
}
