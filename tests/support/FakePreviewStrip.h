#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuInterface.h"

// A preview strip that only notes what its owner asks of it: the items, the delegate, the
// left-side count, the offset and each transition (from item index, to item index; -1 for none).
class FakePreviewStrip : public PreviewMenuInterface {
public:
    void setItems(std::vector<std::shared_ptr<PreviewItem>> newItems) override {
        items = std::move(newItems);
        offsetValue = {};
    }
    void setDelegate(std::weak_ptr<PreviewMenuDelegate> d) override { delegate = std::move(d); }
    void setLeftSideCount(int count) override { leftSideCount = count; }
    platform::Point offset() const override { return offsetValue; }
    void setOffset(platform::Point offset) override { offsetValue = offset; }
    void animateTransitionFromItem(std::shared_ptr<PreviewItem> from, std::shared_ptr<PreviewItem> to) override {
        transitions.emplace_back(from ? from->index() : -1, to ? to->index() : -1);
    }

    std::vector<std::shared_ptr<PreviewItem>> items;
    std::weak_ptr<PreviewMenuDelegate> delegate;
    int leftSideCount = 0;
    platform::Point offsetValue;
    std::vector<std::pair<int, int>> transitions;
};
