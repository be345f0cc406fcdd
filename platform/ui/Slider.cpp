/*
 * Maps a range of values onto a horizontal track and lets a finger move the value along it.
 * Tracking calls pass through moveTo, which turns a position into a value and sends ValueChanged
 * only when the value differs. Drawing and touch handling take the track and thumb from the same
 * two rectangle functions, so they agree on the geometry.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawContext.h"

namespace platform {

Slider::Slider(Rect frame) : Control(frame) {}

void Slider::setMinimumValue(float minimum) {
    // NaN compares false with everything, so once stored it would defeat the clamping.
    if (std::isnan(minimum)) return;
    minimum_ = minimum;
    // A minimum above the maximum pushes the maximum up: setting 2 on a range of 0 to 1 leaves 2
    // to 2, with the value at 2.
    maximum_ = std::max(maximum_, minimum_);
    value_ = std::clamp(value_, minimum_, maximum_);
}

void Slider::setMaximumValue(float maximum) {
    if (std::isnan(maximum)) return;
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    value_ = std::clamp(value_, minimum_, maximum_);
}

// Sends no ValueChanged, unlike a move by the finger.
void Slider::setValue(float value) {
    if (std::isnan(value)) return;
    value_ = std::clamp(value, minimum_, maximum_);
}

// An empty range gives 0 instead of dividing by zero.
float Slider::fraction() const { return maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0; }

Rect Slider::thumbRect(Rect box) const {
    const float side = std::min({thumbDiameter, box.height(), box.width()});
    const float travel = std::max(0.0f, box.width() - side);
    return Rect::make(box.minX() + travel * fraction(), box.midY() - side * 0.5f, side, side);
}

// Half a thumb is left free at both ends, so the track spans exactly the travel of the thumb's
// centre. A side of 20 in a box 200 wide gives a track from 10 to 190.
Rect Slider::trackRect(Rect box) const {
    const float side = std::min({thumbDiameter, box.height(), box.width()});
    return Rect::make(box.minX() + side * 0.5f, box.midY() - trackThickness * 0.5f, std::max(0.0f, box.width() - side),
                      trackThickness);
}

float Slider::valueForX(float x) const {
    const Rect track = trackRect(bounds());
    if (track.width() <= 0) return minimum_;
    // On that track with values 0 to 10, an x of 55 gives 45 / 180, a quarter, and so the value
    // 2.5.
    const float t = std::clamp((x - track.minX()) / track.width(), 0.0f, 1.0f);
    return minimum_ + (maximum_ - minimum_) * t;
}

void Slider::moveTo(float x) {
    const float next = valueForX(x - grip_);
    if (next == value_) return;
    value_ = next;
    sendActions(ControlEvent::ValueChanged);
}

void Slider::beginTracking(Point at) {
    const Rect thumb = thumbRect(bounds());
    // Held by the thumb, the value moves with the finger from where it was; a press on the track
    // brings the thumb's centre to the finger first.
    grip_ = thumb.insetBy(-4, -4).contains(at) ? at.x - thumb.midX() : 0;
    sendActions(ControlEvent::TrackingDidBegin);
    moveTo(at.x);
}

void Slider::continueTracking(Point at) { moveTo(at.x); }

void Slider::endTracking(Point at, bool) {
    moveTo(at.x);
    sendActions(ControlEvent::TrackingDidEnd);
}

// The value reached so far stays; cancelling does not restore the earlier one.
void Slider::cancelTracking() { sendActions(ControlEvent::TrackingDidEnd); }

void Slider::draw(DrawContext& context) const {
    View::draw(context);
    const Rect box = context.bounds();
    const Rect track = trackRect(box);
    const Rect thumb = thumbRect(box);
    const float split = thumb.midX();
    // When disabled, both halves take the same colour, so the track no longer shows the split.
    context.fillRect(Rect::make(track.minX(), track.minY(), std::max(0.0f, split - track.minX()), track.height()),
                     isEnabled() ? minimumTrack_ : maximumTrack_);
    context.fillRect(Rect::make(split, track.minY(), std::max(0.0f, track.maxX() - split), track.height()),
                     maximumTrack_);
    context.fillEllipse(thumb.offsetBy(0, 1), Color::black().withAlpha(0.35f));
    context.fillEllipse(thumb, isEnabled() ? thumb_ : thumb_.multipliedAlpha(0.5f));
}

} // namespace platform
