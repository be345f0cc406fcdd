#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/effect/MultiEffect.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuInterface.h"

// A preview strip that only records what its group asks of it, and taps on its items as the
// effect scene delivers them.
class StripTaps : public PreviewMenuInterface {
public:
    void setItems(std::vector<std::shared_ptr<PreviewItem>> newItems) override { items = std::move(newItems); }
    void setDelegate(std::weak_ptr<PreviewMenuDelegate>) override {}
    void setLeftSideCount(int count) override { leftSideCount = count; }
    platform::Point offset() const override { return {}; }
    void setOffset(platform::Point) override {}
    void animateTransitionFromItem(std::shared_ptr<PreviewItem>, std::shared_ptr<PreviewItem> to) override {
        transitions.push_back(to ? to->index() : -1);
    }

    // The group of a registered class, set up as the effect list sets it up.
    static std::shared_ptr<MultiEffect> group(const std::string& className) {
        auto multi = std::make_shared<MultiEffect>();
        multi->setUniqueName(className);
        multi->setSize({64, 48});
        multi->setFullSize({64, 48});
        multi->setStableSize({64, 48});
        multi->createShader();
        multi->setupWithArg(className);
        return multi;
    }
    // A tap on item `index`; a switch the tap starts runs to its end.
    void tap(MultiEffect& multi, int index) {
        const auto& item = multi.items().at(static_cast<std::size_t>(index));
        const std::size_t before = transitions.size();
        multi.itemSelected(*item, *this);
        if (transitions.size() > before) multi.completedTransitionTo(*item);
    }
    void tap(MultiEffect& multi, int index, int times) {
        for (int i = 0; i < times; ++i) tap(multi, index);
    }

    std::vector<std::shared_ptr<PreviewItem>> items;
    int leftSideCount = 0;
    std::vector<int> transitions;
};
