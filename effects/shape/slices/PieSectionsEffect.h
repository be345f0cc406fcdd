#pragma once

#include <atomic>
#include <vector>

#include "effects/shape/slices/OptionChild.h"
#include "engine/effect/PlainEffect.h"

class MultiEffect;

// A turning pie whose pieces all show the same wedge of the picture. A finger sets the first
// border's direction and stops the turn; a fling sets it turning again. Options of the group,
// all stepped by its children while a hidden instance shows: "pieceCount" (4, 5, 6, 8, 10, 20),
// "rotating" (the wedge's content turns), "strobe" (one piece at a time left out) and "offset"
// (the pieces pushed out and back); "moving" stays "yes".
class PieSectionsEffect : public PlainEffect, public OptionChild {
public:
    struct Pie {
        std::vector<float> positions, tcoords;
    };
    struct Options {
        int pieceCount = 6;
        bool rotating = false;
        bool strobe = false;
        bool offset = false;
    };

    using OptionChild::OptionChild;
    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    // The size of the wedge for n pieces over half extents maxX, maxY.
    static float wedgeSize(int n, bool rotating, float maxX, float maxY);
    // The piece left out at effect time t.
    static int strobedPiece(float t, int n);
    // The 3 n vertices of the pie turned by `angle` at effect time t.
    static Pie pie(const Options& options, float angle, float t, float maxX, float maxY);

    Options options() const;
    float angle() const { return angle_; }
    float angleVel() const { return angleVel_; }
    bool dragging() const { return dragging_; }

private:
    // Set by touches on the main thread, turned by the render queue.
    std::atomic<float> angle_{0};
    std::atomic<float> angleVel_{0.3f};
    std::atomic<bool> dragging_{false};
    platform::Point lastPoint_;
};
