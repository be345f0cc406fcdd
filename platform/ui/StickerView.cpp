/*
 * Turns touches, pinches, wheel steps and rotation gestures into changes of a sticker's centre,
 * bounds and transform, and draws its outline and grips. touchesBegan chooses a drag mode,
 * touchesMoved applies it, and the end or cancel of the touch clears it. Drag points are taken in
 * the superview's coordinates, because the sticker's own coordinates move and turn along with it.
 * Changes made by dragging or gestures end in changed(), which tells the delegate; setting the
 * bounds directly does not.
 */
#include "platform/ui/StickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawContext.h"
#include "platform/ui/UIImage.h"

namespace platform {

namespace {

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
float angle(Point from, Point to) { return std::atan2(to.y - from.y, to.x - from.x); }

} // namespace

StickerView::StickerView(Rect frame) : contentView_(std::make_shared<View>()) {
    setFrame(frame);
    setContentBounds(bounds());
    // The content is only a picture here: touches are meant for the sticker, which handles the
    // dragging.
    contentView_->setUserInteractionEnabled(false);
    contentView_->setAutoresizingMask(Autoresizing::FlexibleSize);
    contentView_->setFrame(Rect::make(0, 0, bounds().width(), bounds().height()));
    addSubview(contentView_);
}

// Only the size of the argument is used. Each side is limited on its own, so the proportions
// change once one side reaches the minimum: 200 x 80 scaled by 0.5 gives 100 x 60, not 100 x 40.
void StickerView::setContentBounds(Rect content) {
    const Size size{std::max(content.width(), minimumSize), std::max(content.height(), minimumSize)};
    setBounds(Rect::make(0, 0, size.width, size.height));
}

void StickerView::showEditingHandles() { showsHandles_ = true; }

void StickerView::hideEditingHandles() { showsHandles_ = false; }

Rect StickerView::closeGripRect() const {
    return Rect::make(-gripSize / 2, -gripSize / 2, gripSize, gripSize);
}

// Centred on the bottom-right corner: for bounds of 100 x 80 it runs from (88, 68) to (112, 92).
Rect StickerView::resizeGripRect() const {
    return Rect::make(bounds().width() - gripSize / 2, bounds().height() - gripSize / 2, gripSize, gripSize);
}

// The grips stick out of the body by half their size; they only count while shown.
bool StickerView::pointInside(Point point) const {
    if (View::pointInside(point)) return true;
    return showsHandles_ && (closeGripRect().contains(point) || resizeGripRect().contains(point));
}

Point StickerView::inSuperview(const Touch& touch) const {
    auto parent = superview();
    return parent ? parent->locationOfTouch(touch) : touch.location;
}

void StickerView::touchesBegan(const std::vector<Touch>& touches, const UIEvent&) {
    if (touches.empty()) return;
    const Touch& touch = touches.front();
    const Point local = locationOfTouch(touch);
    // Read before the delegate is told, as the delegate may show the grips in its answer. The
    // touch that makes them appear then cannot also press one of them.
    const bool handles = showsHandles_;
    if (auto d = delegate()) d->stickerViewDidBeginEditing(*this);
    if (handles && closeGripRect().contains(local)) {
        // Later moves of this touch must not drag a closed sticker.
        drag_ = Drag::None;
        if (auto d = delegate()) d->stickerViewDidClose(*this);
        removeFromSuperview();
        return;
    }
    lastPoint_ = inSuperview(touch);
    if (handles && resizeGripRect().contains(local)) {
        drag_ = Drag::Grip;
        // This distance divides in touchesMoved, so it is kept at 1 or more even for a touch at
        // the centre.
        gripDistance_ = std::max(distance(center(), lastPoint_), 1.0f);
        gripAngle_ = angle(center(), lastPoint_);
        // Size and transform at the start of the drag: each move is worked out from these, so
        // rounding and the minimum size do not build up from move to move.
        gripStartSize_ = bounds().size;
        gripStartTransform_ = transform();
        return;
    }
    drag_ = Drag::Move;
}

void StickerView::touchesMoved(const std::vector<Touch>& touches, const UIEvent&) {
    if (touches.empty() || drag_ == Drag::None) return;
    const Point point = inSuperview(touches.front());
    if (drag_ == Drag::Move) {
        // Moves the centre by the step since the last point, so the sticker keeps its place under
        // the finger wherever it was taken.
        setCenter({center().x + point.x - lastPoint_.x, center().y + point.y - lastPoint_.y});
        lastPoint_ = point;
        changed();
        return;
    }
    // Taken 50 from the centre and now 75 away, the scale is 1.5, and a start size of 100 x 80
    // becomes 150 x 120.
    const float scale = distance(center(), point) / gripDistance_;
    setContentBounds(Rect::make(0, 0, gripStartSize_.width * scale, gripStartSize_.height * scale));
    // Only the turn since the grip was taken counts, so taking it causes no jump.
    setTransform(AffineTransform::makeRotation(angle(center(), point) - gripAngle_).concat(gripStartTransform_));
    changed();
}

void StickerView::touchesEnded(const std::vector<Touch>&, const UIEvent&) { drag_ = Drag::None; }

void StickerView::touchesCancelled(const std::vector<Touch>&, const UIEvent&) { drag_ = Drag::None; }

// Works from the present size, unlike the grip drag, so successive calls multiply.
void StickerView::scaleAndTurn(float scale, float radians) {
    const Size size = bounds().size;
    setContentBounds(Rect::make(0, 0, size.width * scale, size.height * scale));
    if (radians != 0) setTransform(AffineTransform::makeRotation(radians).concat(transform()));
    changed();
}

bool StickerView::handleGesture(const GestureEvent& gesture) {
    if (!showsHandles_) return false;
    // Wheel steps are an exponent: two steps scale by the square of this factor, and two steps
    // back undo it unless the minimum size stepped in.
    constexpr float scalePerNotch = TouchInput::pinchPerNotch;
    if (gesture.kind == GestureKind::Pinch) scaleAndTurn(gesture.value, 0);
    else if (gesture.kind == GestureKind::Scroll && gesture.steps.y != 0) scaleAndTurn(std::pow(scalePerNotch, gesture.steps.y), 0);
    else if (gesture.kind == GestureKind::Rotation) scaleAndTurn(1, gesture.value);
    else return false;
    return true;
}

void StickerView::changed() {
    if (auto d = delegate()) d->stickerViewDidChange(*this);
}

void StickerView::draw(DrawContext& context) const {
    View::draw(context);
    if (!showsHandles_) return;
    const Rect body = context.bounds();
    context.strokeRect(body, Color{1, 1, 1, 0.8f}, 1);
    if (auto grip = UIImage::named(gripFile)) context.drawImage(resizeGripRect(), *grip);
    else context.fillEllipse(resizeGripRect(), Color{1, 1, 1, 0.9f});
    if (auto close = UIImage::named(closeFile)) context.drawImage(closeGripRect(), *close);
    else context.fillEllipse(closeGripRect(), Color{0.8f, 0.1f, 0.1f, 0.9f});
}

} // namespace platform
