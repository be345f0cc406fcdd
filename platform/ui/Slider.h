#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A value between a minimum and a maximum, chosen along a horizontal track: the finger drags the
// thumb, or a press on the track moves the thumb there and drags it on. ValueChanged is sent at
// every change while the finger moves, between TrackingDidBegin and TrackingDidEnd (so that a
// player stops moving the thumb itself while the user holds it). Values are kept within the range;
// NaN is ignored.
class Slider : public Control {
public:
    static constexpr float thumbDiameter = 26;
    static constexpr float trackThickness = 4;

    explicit Slider(Rect frame = {});

    float minimumValue() const { return minimum_; }
    float maximumValue() const { return maximum_; }
    float value() const { return value_; }
    // A minimum above the maximum takes the maximum along (and the other way round).
    void setMinimumValue(float minimum);
    void setMaximumValue(float maximum);
    void setValue(float value);

    void setMinimumTrackTintColor(Color colour) { minimumTrack_ = colour; }
    void setMaximumTrackTintColor(Color colour) { maximumTrack_ = colour; }
    void setThumbTintColor(Color colour) { thumb_ = colour; }

    // Where the thumb and the track are drawn in a box, for the present value.
    Rect thumbRect(Rect box) const;
    Rect trackRect(Rect box) const;
    // The value whose thumb centre lies at x in the present bounds.
    float valueForX(float x) const;

    void draw(DrawContext& context) const override;

protected:
    void beginTracking(Point at) override;
    void continueTracking(Point at) override;
    void endTracking(Point at, bool inside) override;
    void cancelTracking() override;

private:
    float fraction() const;
    void moveTo(float x);

    float minimum_ = 0;
    float maximum_ = 1;
    float value_ = 0;
    // Where on the thumb the finger holds it, from the thumb's centre.
    float grip_ = 0;
    Color minimumTrack_ = Color::rgba(1, 1, 0.75f);
    Color maximumTrack_ = Color::grey(0.6f, 0.8f);
    Color thumb_ = Color::white();
};

} // namespace platform
