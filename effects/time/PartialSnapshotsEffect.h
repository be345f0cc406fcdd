#pragma once

#include "effects/time/SnapshotsEffect.h"

// One whole picture whose cells come from different moments: each cell keeps its own part of the
// picture from the last time it was the live one.
class PartialSnapshotsEffect : public SnapshotsEffect {
public:
    using SnapshotsEffect::SnapshotsEffect;

    // 1 x 3, 3 x 3, 3 x 1, 4 x 1, 5 x 1, 1 x 4, 1 x 5, then 8 x 8 at random.
    static EffectList multiEffectList();

    bool drawBehindToolbar() override { return true; }

protected:
    platform::Size storeSize() override { return stableSize(); }
    void writeLiveCell(int cell) override;
    std::optional<int> cellAtPoint(platform::Point point) override;
};
