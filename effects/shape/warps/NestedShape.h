#pragma once

#include <atomic>
#include <functional>
#include <string>

class Effect;
class MultiEffect;
class StandardEffect;

// What the three nested-shape classes (GrowShrinkEffect, GrowShrinkDisplacementEffect,
// GrowShrinkColorEffect) share: n + 1 copies of the picture in nested shapes, smallest first at
// scales (p + i) / n, all at one depth with the depth test keeping the first fragment, so band i
// shows copy i. As time passes each band grows (or shrinks) into the next, one band a second.
//
// Each class keeps its own class-wide settings, shared by its variants: the ring count (3, 5 or
// 7), the direction (1 growing, -1 shrinking, 0 still) and the last shape chosen. Two variants
// are controls that a pick in the strip steps instead of showing: the count control (shape 100)
// and the direction control (101); each draws the value a pick would give, in the last shape.
// The settings are written on the main thread by the strip and read by drawing without a lock.
struct NestedShapeSettings {
    std::atomic<int> count{3};
    std::atomic<int> direction{1};
    std::atomic<int> previewShape{0};
};

class NestedShape {
public:
    static constexpr int countControl = 100;
    static constexpr int directionControl = 101;

    // What one frame draws.
    struct Frame {
        int count = 0;
        int shape = 0;
        float phase = 0;
        float scale(int band) const { return (phase + static_cast<float>(band)) / static_cast<float>(count); }
    };

    explicit NestedShape(int shape) : shape_(shape) {}
    virtual ~NestedShape() = default;

    // 7 → 5 → 3 → 7.
    static int nextCount(int count) { return count < 5 ? 7 : count - 2; }
    // 1 → -1 → 0 → 1.
    static int nextDirection(int direction) { return direction == 1 ? -1 : direction + 1; }
    // A strip pick of the variant showing `shape`: a control steps its setting and answers false
    // (the shown variant stays); any other shape is remembered and answers true.
    static bool select(NestedShapeSettings& settings, int shape);
    // The class operations the three classes register: the strip pick above, and a depth buffer
    // for the group's target from its first frame on.
    static bool selected(const std::string& receiver, Effect& child, int index, MultiEffect& parent);
    static void setupGroup(const std::string& receiver, MultiEffect& parent);
    // The turn of a turning shape of scale s at time t.
    static float turn(float t, float scale);

    int shape() const { return shape_; }
    Frame frame(float t) const;
    virtual NestedShapeSettings& settings() const = 0;

    // The frame's bands at time t, smallest first, through the program `effect` has bound;
    // beforeBand(i) runs before band i. Whole-picture shapes show the whole picture shrunk into
    // every band (shapes 0 to 6); windowed ones show each band's own part of the picture at its
    // natural scale (shapes 0 to 3, larger ones draw nothing).
    enum class Window { wholePicture, band };
    void drawBands(StandardEffect& effect, float t, Window window, const std::function<void(int band)>& beforeBand) const;

private:
    int shape_;
};
