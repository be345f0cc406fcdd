#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "effects/color/ColorMatrix.h"
#include "effects/shape/slices/Panel.h"

// The layouts of one poster effect and the colour matrices a tap steps its panels through. The
// layouts are the program's own data, shared by every instance (the menu's and the full
// screen's): moved and recoloured panels stay so for the rest of the run. Touches change them on
// the main thread while the render queue draws them, hence the lock.
class PanelTable {
public:
    using Builder = std::function<std::vector<PanelInfo>()>;

    PanelTable(Builder layouts, std::vector<ColorMatrix> matrices);

    // The built-in layouts again (the next launch's state).
    void reset();
    int layoutCount() const;
    // A copy of a layout's panels; none for an unknown layout.
    std::vector<Panel> panels(int layout) const;
    // Edits a layout under the lock; nothing for an unknown layout.
    void edit(int layout, const std::function<void(std::vector<Panel>&)>& change);
    const std::vector<ColorMatrix>& matrices() const { return matrices_; }

private:
    Builder builder_;
    std::vector<ColorMatrix> matrices_;
    mutable std::mutex lock_;
    std::vector<PanelInfo> layouts_;
};
