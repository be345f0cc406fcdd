#pragma once

#include <memory>

#include "platform/foundation/Geometry.h"

// A view laid over the GL view (menus, panels, the help overlay), as the GL view's hit testing
// sees it. Points and centres are in the GL view's coordinates (points, origin top left).
class OverlayView : public std::enable_shared_from_this<OverlayView> {
public:
    virtual ~OverlayView() = default;

    virtual bool isHidden() const = 0;
    // The view that takes a touch at `point` (this one or one inside it), nullptr when none.
    virtual std::shared_ptr<OverlayView> hitTest(platform::Point point) = 0;
    virtual platform::Point center() const = 0;
    // A view with a background colour covers what lies under it.
    virtual bool hasBackgroundColor() const = 0;
    // The paging scroll view of the effect grid, which wins every touch it takes.
    virtual bool isMenuScrollView() const { return false; }
};
