#pragma once

#include "platform/foundation/Geometry.h"

class PreviewItem;
class PreviewMenuInterface;

// The owner of a preview strip: draws its items and hears about taps and transitions.
class PreviewMenuDelegate {
public:
    virtual ~PreviewMenuDelegate() = default;

    // Draws the item's preview into the current viewport (render queue).
    virtual void drawItem(PreviewItem& item, platform::Size size, PreviewMenuInterface& menu) = 0;
    // The item was tapped (main thread).
    virtual void itemSelected(PreviewItem& item, PreviewMenuInterface& menu) = 0;
    virtual void itemsHiddenForMenu(PreviewMenuInterface& menu) = 0;
    // An item-to-item transition ended.
    virtual void completedTransitionTo(PreviewItem& /*item*/) {}
    virtual void itemClosed(PreviewItem& /*item*/, PreviewMenuInterface& /*menu*/) {}
};
