#pragma once

#include "platform/foundation/Geometry.h"

class StandardEffect;

// Where a dragged and pinched overlay (glasses, a beard) sits: its centre and half width in
// effect units. A drag moves it only when it began on the overlay's square; sideways it stays
// within the view, up and down it is free.
struct OverlayPlacement {
    platform::Point center;
    float zoom = 1;
    bool dragging = false;

    void tapAtPoint(platform::Point p) {
        dragging = p.x >= center.x - zoom && p.x <= center.x + zoom && p.y >= center.y - zoom && p.y <= center.y + zoom;
    }
    void dragToPoint(platform::Point p, float maxX);
    void dragDone() { dragging = false; }
    // zoom x e^amount, within [smallest, largest].
    void pinch(float amount, float smallest, float largest);
    // The overlay's picture upright, 2 zoom wide and 2 halfHeight high, blended over what the
    // effect drew, with the program the effect's last loadAttribs bound. Leaves blending on.
    void draw(StandardEffect& effect, unsigned texture, float halfHeight) const;
};
