/*
 * Draws a pill-shaped track and slides a separate knob view over it. Both a click and setOn place
 * the knob through knobFrame, and layout does so again for the present bounds. Only the click path
 * sends an event.
 */
#include "platform/ui/Switch.h"

#include <algorithm>

#include "platform/ui/DrawContext.h"
#include "platform/ui/ViewAnimator.h"

namespace platform {

namespace {

// The white disc lies one point inside the grey one, which leaves a thin rim.
class Knob : public View {
public:
    using View::View;
    void draw(DrawContext& context) const override {
        context.fillEllipse(context.bounds(), Color::grey(0.7f));
        context.fillEllipse(context.bounds().insetBy(1, 1), Color::white());
    }
};

} // namespace

Switch::Switch(Rect frame) : Control(frame), knob_(std::make_shared<Knob>()) {
    knob_->setUserInteractionEnabled(false);
    knob_->setFrame(knobFrame(false));
    addSubview(knob_);
}

// The knob keeps 2 points from the edges: at 51 x 31 its side is 27, with x at 2 when off and 22
// when on. The side cannot go below 0 in a tiny box.
Rect Switch::knobFrame(bool on) const {
    const Rect box = bounds();
    const float side = std::max(0.0f, std::min(box.height(), box.width()) - 4);
    const float x = on ? box.maxX() - 2 - side : box.minX() + 2;
    return Rect::make(x, box.midY() - side * 0.5f, side, side);
}

void Switch::setOn(bool on, bool animated) {
    if (on == on_) return;
    on_ = on;
    const Rect target = knobFrame(on_);
    if (animated) ViewAnimator::animate(knobDuration, [&] { knob_->setFrame(target); });
    else ViewAnimator::performWithoutAnimation([&] { knob_->setFrame(target); });
}

void Switch::endTracking(Point, bool inside) {
    if (!inside) return;
    // The state flips before the event is sent, so listeners read the new value.
    setOn(!on_, true);
    sendActions(ControlEvent::ValueChanged);
}

Size Switch::sizeThatFits(Size) const { return {defaultWidth, defaultHeight}; }

void Switch::layoutSubviews() { ViewAnimator::performWithoutAnimation([&] { knob_->setFrame(knobFrame(on_)); }); }

void Switch::draw(DrawContext& context) const {
    View::draw(context);
    Color track = on_ ? onTint_ : Color::grey(0.85f);
    if (!isEnabled()) track = Color::rgba(track.r, track.g, track.b, track.a * 0.5f);
    const Rect box = context.bounds();
    const float round = std::min(box.height(), box.width());
    // A pill: two end circles and the band between them.
    context.fillEllipse(Rect::make(box.minX(), box.minY(), round, round), track);
    context.fillEllipse(Rect::make(box.maxX() - round, box.minY(), round, round), track);
    // At 51 x 31 the circles start at 0 and 20, and the band runs from 15.5 to 35.5, joining their
    // centres.
    context.fillRect(Rect::make(box.minX() + round * 0.5f, box.minY(), std::max(0.0f, box.width() - round), round),
                     track);
}

} // namespace platform
