#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform {

class DisplayLink;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
};

// Up to six numbers of one animated property (a centre and size, a colour, a transform...).
struct AnimationValues {
    std::array<float, 6> values{};
    int count = 0;
};

// View animations on the current Clock. Inside `changes`, the setters of frame, bounds, centre,
// alpha, transform and background colour change the model at once (so layout and hit testing see
// the end state) while the drawn values move from the old to the new ones; a scroll view's content
// offset instead moves its model step by step, so its delegate sees every intermediate offset.
//
// Completions run from update() (never from inside animate()) with finished = false when the
// animation was replaced, cancelled by a direct change or its view went away. In instant mode
// (tests) every change lands at once and the completion runs before animate() returns.
//
// update() runs from a display link on the main run loop while anything is animating; tests with
// a ManualClock call update() (or the run loop) after advancing the clock.
class ViewAnimator {
public:
    static ViewAnimator& shared();

    static void animate(double duration, std::function<void()> changes,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const AnimationOptions& options, std::function<void()> changes,
                        std::function<void(bool finished)> completion = {});
    // Changes made inside land at once even within an animation block.
    static void performWithoutAnimation(const std::function<void()>& changes);

    void setInstant(bool instant) { instant_ = instant; }
    bool isInstant() const { return instant_; }
    // Makes animations instant for its lifetime (tests).
    class InstantScope {
    public:
        InstantScope();
        ~InstantScope();
        InstantScope(const InstantScope&) = delete;
        InstantScope& operator=(const InstantScope&) = delete;

    private:
        bool previous_;
    };

    // Moves every animation to the current clock time and runs due completions.
    void update();
    bool isAnimating() const;
    bool isAnimating(const View& view, AnimatableProperty property) const;
    // Stops everything without completions (tests, shutdown).
    void discardAll();

    // For views: inside an animation block a change becomes an animation; outside one it ends any
    // animation of the property.
    bool isCapturing() const;
    void propertyChanged(View& view, AnimatableProperty property, const AnimationValues& from,
                         const AnimationValues& to);
    // Inside an animation block: makes the change an animation of the block that hands each
    // intermediate value to `step`, and answers true; otherwise false (apply the change yourself).
    bool captureSteps(View& view, AnimatableProperty property, const AnimationValues& from, const AnimationValues& to,
                      std::function<void(const AnimationValues&)> step);
    // An animation that hands each intermediate value to `step` (the model moves, not only the
    // drawing). `easing` maps 0..1 time to 0..1 progress; empty means ease-in-out.
    void animateSteps(View& view, AnimatableProperty property, const AnimationValues& from,
                      const AnimationValues& to, double duration, std::function<float(float)> easing,
                      std::function<void(const AnimationValues&)> step,
                      std::function<void(bool finished)> completion);
    // Ends a running animation of the property (its completion gets finished = false).
    void cancel(const View& view, AnimatableProperty property);

    static float ease(AnimationCurve curve, float t);

private:
    struct Group;
    struct Animation;

    ViewAnimator();
    ~ViewAnimator();
    void add(std::shared_ptr<Animation> animation);
    void removeAnimation(const std::shared_ptr<Animation>& animation, bool finished);
    void apply(Animation& animation, const AnimationValues& value);
    void ensureDriving();
    void finishGroup(const std::shared_ptr<Group>& group);
    static AnimationValues interpolate(const AnimationValues& from, const AnimationValues& to, float progress);

    bool instant_ = false;
    int suspended_ = 0;
    std::vector<std::shared_ptr<Group>> capturing_;
    struct Capture {
        double duration;
        AnimationOptions options;
    };
    std::vector<Capture> captureOptions_;
    std::vector<std::shared_ptr<Animation>> animations_;
    std::vector<std::shared_ptr<Group>> dueGroups_;
    std::unique_ptr<DisplayLink> link_;
};

} // namespace platform
