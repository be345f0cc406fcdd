/*
 * Holds one process-wide zoom factor, pan and last touch point for the picture, in atomics that
 * can be read and written from different threads without a lock.
 */
#include "engine/effect/GlobalPictureZoom.h"

#include <atomic>

namespace {

std::atomic<float> zoomFactor{1.0f};
std::atomic<float> panX{0}, panY{0};
std::atomic<float> lastX{0}, lastY{0};

} // namespace

float GlobalPictureZoom::zoom() { return zoomFactor; }
void GlobalPictureZoom::setZoom(float zoom) { zoomFactor = zoom; }
platform::Point GlobalPictureZoom::pan() { return {panX, panY}; }
void GlobalPictureZoom::setPan(platform::Point pan) {
    panX = pan.x;
    panY = pan.y;
}
platform::Point GlobalPictureZoom::lastTouch() { return {lastX, lastY}; }
void GlobalPictureZoom::setLastTouch(platform::Point point) {
    lastX = point.x;
    lastY = point.y;
}
// Returns to zoom 1 without pan; the last touch point is kept.
void GlobalPictureZoom::reset() {
    setPan({});
    setZoom(1.0f);
}
