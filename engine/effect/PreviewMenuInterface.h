#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"

class PreviewItem;
class PreviewMenuDelegate;

// What an owner asks of a preview strip (the horizontal strip of live previews of the effect
// scene). The strip itself belongs to the scenes; tests use a fake.
class PreviewMenuInterface {
public:
    virtual ~PreviewMenuInterface() = default;

    // Replaces the items; the scroll offset goes back to (0, 0).
    virtual void setItems(std::vector<std::shared_ptr<PreviewItem>> items) = 0;
    virtual void setDelegate(std::weak_ptr<PreviewMenuDelegate> delegate) = 0;
    // Items after this many are laid out from the strip's right end.
    virtual void setLeftSideCount(int count) = 0;
    // The strip's scroll offset.
    virtual platform::Point offset() const = 0;
    virtual void setOffset(platform::Point offset) = 0;
    // The old item shrinks back into its slot while the new one grows to the full effect area;
    // the delegate hears completedTransitionTo at the end.
    virtual void animateTransitionFromItem(std::shared_ptr<PreviewItem> from, std::shared_ptr<PreviewItem> to) = 0;
};
