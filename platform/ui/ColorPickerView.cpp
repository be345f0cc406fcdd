/*
 * Lets a touch choose a colour, held as hue, saturation and brightness and turned into RGB when
 * asked for. A touch is tied to the field or the strip when it begins, and each later move changes
 * only that part's values, then tells the change handler and the registered actions. Drawing uses
 * the same two rectangles as picking, so the rings sit where the finger picked.
 */
#include "platform/ui/ColorPickerView.h"

#include <algorithm>
#include <cmath>

#include "platform/media/Image.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/UIImage.h"

namespace platform {

namespace {

constexpr int fieldPixels = 48;
constexpr int huePixels = 128;

// Adding a half rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t byte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void put(Image& image, int x, int y, Color c) {
    std::uint8_t* p = image.pixel(x, y);
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = 255;
}

// Made on first use and then shared by all pickers, since the strip does not depend on the chosen
// colour.
const UIImage& hueStripImage() {
    static const std::shared_ptr<UIImage> strip = [] {
        Image image = Image::blank(huePixels, 1);
        for (int x = 0; x < huePixels; ++x) put(image, x, 0, colorFromHSB((x + 0.5f) / huePixels, 1, 1));
        return UIImage::withImage(std::move(image));
    }();
    return *strip;
}

// Where a value lies along a length, as 0..1. Places beyond the ends stick to them, and a length
// of zero gives 0 instead of a division by zero.
float unit(float value, float from, float length) { return length > 0 ? std::clamp((value - from) / length, 0.0f, 1.0f) : 0; }

} // namespace

// Hue wraps round, so -0.25 is the same as 0.75, while the other two are clamped. The circle has
// six sectors, in each of which one channel rises or falls between p and v. Hue 0.5 at full
// saturation and brightness gives sector 3 with f = 0, so p = 0, q = 1 and the colour is (0, 1,
// 1).
Color colorFromHSB(float hue, float saturation, float brightness) {
    const float h = (hue - std::floor(hue)) * 6.0f;
    const float s = std::clamp(saturation, 0.0f, 1.0f), v = std::clamp(brightness, 0.0f, 1.0f);
    // A tiny negative hue can round up to a full turn, which makes h 6; it belongs to the last
    // sector.
    const int sector = std::min(int(h), 5);
    const float f = h - float(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

// The hue is left untouched for greys and black, so the caller must pass one that already has a
// value.
void hsbFromColor(Color c, float& hue, float& saturation, float& brightness) {
    const float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), range = max - min;
    brightness = max;
    saturation = max > 0 ? range / max : 0;
    if (range <= 0) return;  // a grey keeps the hue it had
    float h;
    // The strongest channel picks the third of the circle and the other two the offset in it. For
    // (0.5, 0, 1) blue leads: 4 + 0.5 = 4.5, and 4.5 / 6 = 0.75. Reds leaning to blue come out
    // negative and are wrapped by a full turn.
    if (max == r) h = (g - b) / range;
    else if (max == g) h = 2 + (b - r) / range;
    else h = 4 + (r - g) / range;
    h /= 6;
    hue = h < 0 ? h + 1 : h;
}

ColorPickerView::ColorPickerView(Rect frame) : Control(frame) {}

Color ColorPickerView::color() const { return colorFromHSB(hue_, saturation_, brightness_); }

// Does not call the change handler or send ValueChanged; only picking by touch does. NaN is turned
// away because clamping would let it through into the stored values.
void ColorPickerView::setColor(Color colour) {
    if (std::isnan(colour.r) || std::isnan(colour.g) || std::isnan(colour.b)) return;
    hsbFromColor(colour, hue_, saturation_, brightness_);
}

// The strip and the gap take their height first: a box 200 high leaves 168 for the field, and one
// of 32 or less leaves nothing.
Rect ColorPickerView::fieldRect(Rect box) const {
    return Rect::make(box.minX(), box.minY(), box.width(), std::max(0.0f, box.height() - hueStripHeight - gap));
}

Rect ColorPickerView::hueStripRect(Rect box) const {
    const float height = std::min(hueStripHeight, box.height());
    return Rect::make(box.minX(), box.maxY() - height, box.width(), height);
}

// Reads the place against the part the touch began in, even when the finger has left it, so a drag
// past an edge holds the end value. In a field 100 high, 25 from the top gives brightness 0.75.
void ColorPickerView::pick(Point at) {
    const Rect box = bounds();
    if (tracking_ == Part::Field) {
        const Rect field = fieldRect(box);
        saturation_ = unit(at.x, field.minX(), field.width());
        brightness_ = 1 - unit(at.y, field.minY(), field.height());
    } else if (tracking_ == Part::HueStrip) {
        const Rect strip = hueStripRect(box);
        // The strip's right end is red again: stop just short of it, so that the end stays blue-red.
        hue_ = std::min(unit(at.x, strip.minX(), strip.width()), 0.999f);
    } else {
        return;
    }
    if (changeHandler_) changeHandler_(color());
    sendActions(ControlEvent::ValueChanged);
}

void ColorPickerView::beginTracking(Point at) {
    const Rect box = bounds();
    // The strip also takes the lower half of the gap above it. A touch in the upper half belongs
    // to neither part and picks nothing for as long as it lasts.
    if (fieldRect(box).contains(at)) tracking_ = Part::Field;
    else if (hueStripRect(box).insetBy(0, -gap / 2).contains(at)) tracking_ = Part::HueStrip;
    else tracking_ = Part::None;
    pick(at);
}

void ColorPickerView::continueTracking(Point at) { pick(at); }

void ColorPickerView::endTracking(Point, bool) { tracking_ = Part::None; }

// Rebuilt only when the hue has changed, so drags inside the field reuse the picture. The starting
// fieldHue_ of -1 lies outside the hue range. A rebuild replaces the old picture, so the reference
// should not be kept.
const UIImage& ColorPickerView::fieldImage() const {
    if (!field_ || fieldHue_ != hue_) {
        Image image = Image::blank(fieldPixels, fieldPixels);
        for (int y = 0; y < fieldPixels; ++y)
            for (int x = 0; x < fieldPixels; ++x)
                put(image, x, y, colorFromHSB(hue_, x / float(fieldPixels - 1), 1 - y / float(fieldPixels - 1)));
        field_ = UIImage::withImage(std::move(image));
        fieldHue_ = hue_;
    }
    return *field_;
}

void ColorPickerView::draw(DrawContext& context) const {
    View::draw(context);
    const Rect box = context.bounds();
    const Rect field = fieldRect(box), strip = hueStripRect(box);
    context.drawImage(field, fieldImage());
    context.drawImage(strip, hueStripImage());
    // Rings at the picked places: dark outside light, so they show on any colour.
    const Point inField{field.minX() + saturation_ * field.width(), field.minY() + (1 - brightness_) * field.height()};
    const Point onStrip{strip.minX() + hue_ * strip.width(), strip.midY()};
    for (const Point at : {inField, onStrip}) {
        context.strokeRect(Rect::make(at.x - 6, at.y - 6, 12, 12), Color::black(), 3);
        context.strokeRect(Rect::make(at.x - 5, at.y - 5, 10, 10), Color::white(), 1.5f);
    }
}

} // namespace platform
