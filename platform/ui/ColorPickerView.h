#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Control.h"

namespace platform {

class UIImage;

// Picks a colour: a field of saturation (left to right) and brightness (bottom to top) for the
// chosen hue above a strip of every hue. A click or a drag in either picks there; the change
// handler hears every colour while the finger moves.
class ColorPickerView : public Control {
public:
    static constexpr float hueStripHeight = 24;
    static constexpr float gap = 8;

    explicit ColorPickerView(Rect frame = {});

    // Opaque; the hue is kept for greys, so a grey set and then saturated again keeps its hue.
    Color color() const;
    void setColor(Color colour);
    float hue() const { return hue_; }
    float saturation() const { return saturation_; }
    float brightness() const { return brightness_; }

    using ChangeHandler = std::function<void(Color)>;
    void setChangeHandler(ChangeHandler handler) { changeHandler_ = std::move(handler); }

    Rect fieldRect(Rect box) const;
    Rect hueStripRect(Rect box) const;

    void draw(DrawContext& context) const override;

protected:
    void beginTracking(Point at) override;
    void continueTracking(Point at) override;
    void endTracking(Point at, bool inside) override;

private:
    enum class Part { None, Field, HueStrip };
    void pick(Point at);
    const UIImage& fieldImage() const;

    float hue_ = 0, saturation_ = 1, brightness_ = 1;
    Part tracking_ = Part::None;
    ChangeHandler changeHandler_;
    mutable std::shared_ptr<UIImage> field_;
    mutable float fieldHue_ = -1;
};

// Hue, saturation and brightness in 0..1 to an opaque colour and back.
Color colorFromHSB(float hue, float saturation, float brightness);
void hsbFromColor(Color colour, float& hue, float& saturation, float& brightness);

} // namespace platform
