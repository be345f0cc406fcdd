#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"
#include "platform/ui/ScrollView.h"

class MultiEffect;

// The first child of a big group: while it is the group's current child, the effect area shows
// every other child side by side as vertical strips, each a window onto that child's picture,
// scrolled sideways with the scene's full-screen scroll view. A tap zooms a strip to the whole
// area (0.25 s of effect time) and makes that child current; choosing the chooser again zooms back.
//
// Geometry in effect units: the area spans -maxX..maxX; strip i (showing the group's child i + 1)
// rests at x = -maxX + i * w - contentOffset with w = 2 maxX / splitCount.
//
// draw runs on the render queue; taps, scrolling and positioning on the main thread.
class MultiChooserEffect : public StandardEffect, public platform::ScrollViewDelegate, public MultiEffectChild {
public:
    // Where one strip is drawn: the group's child at `child`, from x to x + width.
    struct Strip {
        int child = 0;
        float x = 0;
        float width = 0;
    };

    static EffectList multiEffectList() { return {}; }

    // The chooser's strip item carries no number, and the chooser takes none.
    void countEffects() override {}
    void encodeRestorableState(platform::KeyedArchiver& state) const override;
    void restoreState(const platform::KeyedUnarchiver& state) override;
    void draw() override;
    void transitionDone();
    void positionUIInRect(const platform::Rect& rect, bool hidden) override;
    int effectCount();
    int splitCount();
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    // Starts the zoom from the given child back into the grid.
    void transitionFromEffect(Effect& effect);
    void tapAtPoint(platform::Point point) override;

    // The zoom fraction at effect time t: 0 for the resting grid, 1 for the full strip.
    float zoomFraction(float t) const;
    // The strips inside the area -maxX..maxX at zoom fraction b (the selected one grown).
    std::vector<Strip> stripsForZoom(float b, float maxX);

    float contentOffset() const { return contentOffset_; }
    void setContentOffset(float offset) { contentOffset_ = offset; }
    std::int32_t selectedEffect() const { return selectedEffect_; }
    float animStart() const { return animStart_; }
    bool transitionFrom() const { return transitionFrom_; }

private:
    MultiEffect* group();
    void drawStrip(StandardEffect& child, const Strip& strip);

    std::atomic<float> contentOffset_{0};
    std::atomic<std::int32_t> selectedEffect_{0};
    std::atomic<float> animStart_{0};
    std::atomic<bool> transitionFrom_{false};
    std::atomic<std::int32_t> splitCount_{0};
    // One hand-over to the main thread per zoom, however many passes draw before it runs.
    std::atomic<bool> transitionDonePending_{false};
};
