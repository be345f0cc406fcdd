#pragma once

#include <optional>

#include "effects/filters/PictureColor.h"
#include "platform/foundation/Geometry.h"

class StandardEffect;

// A tap that picks the colour under the finger: recorded when the finger comes down, read by the
// next draw whose source holds its CPU copy (until then it waits). A menu cell, which takes no
// touches, taps a random colourful point of its own now and then.
class PendingTap {
public:
    static constexpr float autoRunSeconds = 1.25f;

    // In effect units.
    void tap(platform::Point point) {
        point_ = point;
        pending_ = true;
    }
    bool pending() const { return pending_; }
    // The waiting tap is dropped, as when a double tap starts over before a draw has read it.
    void cancel() { pending_ = false; }
    // Taps a random colourful point, when the source has its CPU copy.
    void autoRun(StandardEffect& effect);
    // In a menu cell, an automatic tap once every autoRunSeconds of the effect's time.
    void autoRunWhenDue(StandardEffect& effect);
    // The colour under the waiting tap once the source has its CPU copy; the tap is then done.
    std::optional<PictureColor> takeColor(StandardEffect& effect);

private:
    platform::Point point_;
    bool pending_ = false;
    float lastAutoRun_ = 0;
};
