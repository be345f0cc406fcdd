/*
 * Gathers touches into one waiting segment, held as two end points and two flags, until
 * takeStroke() hands it over with the current brush. The mutex is recursive, so a caller that
 * already holds lock() may use these methods.
 */
#include "effects/time/PaintStrokes.h"

#include <cmath>

namespace {

bool finite(platform::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

void PaintStrokes::tap(platform::Point point) {
    if (!finite(point)) return;
    std::lock_guard lock(lock_);
    touched_ = true;
    startsAtTap_ = true;
    // Both ends meet here, so a tap without a drag yields a segment of zero length.
    oldTouch_ = newTouch_ = point;
}

void PaintStrokes::drag(platform::Point point) {
    if (!finite(point)) return;
    std::lock_guard lock(lock_);
    newTouch_ = point;
    touched_ = true;
}

std::optional<PaintStrokes::Stroke> PaintStrokes::takeStroke() {
    std::lock_guard lock(lock_);
    if (!touched_) return std::nullopt;
    touched_ = false;
    Stroke stroke{oldTouch_, newTouch_, brushSize_, color_, startsAtTap_};
    startsAtTap_ = false;
    // The next segment continues from here, which leaves no gap between draws.
    oldTouch_ = newTouch_;
    return stroke;
}

float PaintStrokes::brushSize() const {
    std::lock_guard lock(lock_);
    return brushSize_;
}

void PaintStrokes::setBrushSize(float size) {
    std::lock_guard lock(lock_);
    brushSize_ = size;
}

PaintColor PaintStrokes::color() const {
    std::lock_guard lock(lock_);
    return color_;
}

void PaintStrokes::setColor(const PaintColor& color) {
    std::lock_guard lock(lock_);
    color_ = color;
}
