#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/foundation/Geometry.h"

using PaintColor = std::array<float, 4>;

// What a painting effect's touches leave for its next draw, and its brush. Touches arrive on the
// main thread and set the waiting segment under the effect's lock; the draw takes the segment
// under the same lock. Several drags between two draws paint one segment, from the last painted
// point to the latest touch. The strip's controls set the brush and ask for a clean layer.
class PaintStrokes {
public:
    static constexpr float initialBrushSize = 0.1f;

    struct Stroke {
        platform::Point from, to;
        float brushSize = 0;
        PaintColor color{};
        // The segment starts where the finger came down: it gets a round start too, however
        // many touches arrived before the draw.
        bool startsAtTap = false;
    };

    // A tap starts a new stroke at the point.
    void tap(platform::Point point);
    void drag(platform::Point point);
    // The waiting segment, if any; its end becomes the last painted point.
    std::optional<Stroke> takeStroke();

    float brushSize() const;
    void setBrushSize(float size);
    PaintColor color() const;
    void setColor(const PaintColor& color);

    void requestReset() { reset_ = true; }
    // Whether a clean layer was asked for; the request is then taken.
    bool takeReset() { return reset_.exchange(false); }

    // The effect's recursive lock, held by the touch operations and around painting.
    std::recursive_mutex& lock() const { return lock_; }

private:
    mutable std::recursive_mutex lock_;
    bool touched_ = false;
    bool startsAtTap_ = false;
    platform::Point oldTouch_, newTouch_;
    float brushSize_ = initialBrushSize;
    PaintColor color_{1, 0, 0, 1};
    std::atomic<bool> reset_{false};
};
