#pragma once

#include "platform/ui/Control.h"

namespace platform {

// An on/off control: a click (a touch lifted inside it) flips it and sends ValueChanged; the knob
// slides to its side in knobDuration. Changes made in code send no event.
class Switch : public Control {
public:
    static constexpr float defaultWidth = 51;
    static constexpr float defaultHeight = 31;
    static constexpr double knobDuration = 0.2;

    explicit Switch(Rect frame = Rect::make(0, 0, defaultWidth, defaultHeight));

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    void setOnTintColor(Color colour) { onTint_ = colour; }

    // Where the knob rests for a state, in the present bounds.
    Rect knobFrame(bool on) const;
    const std::shared_ptr<View>& knob() const { return knob_; }

    Size sizeThatFits(Size available) const override;
    void layoutSubviews() override;
    void draw(DrawContext& context) const override;

protected:
    void endTracking(Point at, bool inside) override;

private:
    bool on_ = false;
    Color onTint_ = Color::rgba(0.3f, 0.85f, 0.39f);
    std::shared_ptr<View> knob_;
};

} // namespace platform
