#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform {

class StickerView;

// Hears what the user does with a sticker view (main thread).
class StickerViewDelegate {
public:
    virtual ~StickerViewDelegate() = default;
    // A touch went down on the view.
    virtual void stickerViewDidBeginEditing(StickerView& view) = 0;
    // The view was moved, scaled or turned.
    virtual void stickerViewDidChange(StickerView& view) = 0;
    // The user pressed its close grip.
    virtual void stickerViewDidClose(StickerView& view) = 0;
};

// A view that the user moves, scales and turns with grips: its body drags it, the grip at its
// bottom-right corner scales and turns it about its centre, the × at its top-left corner closes
// it. The wheel scales it and Shift + wheel turns it while its grips show. Its bounds are its
// content (never below minimumSize either way): scaling changes them and turning changes the
// transform, so the owner reads bounds, centre and transform back after each change. It may reach
// outside its superview.
class StickerView : public View {
public:
    static constexpr float minimumSize = 60;
    static constexpr float gripSize = 24;
    static constexpr const char* gripFile = "sticker_grip.png";
    static constexpr const char* closeFile = "close_button.png";

    explicit StickerView(Rect frame = {});

    void setDelegate(std::weak_ptr<StickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Sets the bounds, each side at least minimumSize.
    void setContentBounds(Rect bounds);
    Rect contentBounds() const { return bounds(); }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool showsEditingHandles() const { return showsHandles_; }
    void showEditingHandles();
    void hideEditingHandles();

    // The grips in the view's own coordinates.
    Rect closeGripRect() const;
    Rect resizeGripRect() const;

    bool pointInside(Point point) const override;
    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;
    bool handleGesture(const GestureEvent& gesture) override;
    void draw(DrawContext& context) const override;

    // Scales the content about the centre (at least minimumSize) and turns the view; as the grip does.
    void scaleAndTurn(float scale, float radians);

private:
    enum class Drag { None, Move, Grip };
    std::shared_ptr<StickerViewDelegate> delegate() const { return delegate_.lock(); }
    Point inSuperview(const Touch& touch) const;
    void changed();

    std::weak_ptr<StickerViewDelegate> delegate_;
    std::shared_ptr<View> contentView_;
    bool showsHandles_ = false;
    Drag drag_ = Drag::None;
    Point lastPoint_;
    float gripDistance_ = 0;
    float gripAngle_ = 0;
    Size gripStartSize_;
    AffineTransform gripStartTransform_;
};

} // namespace platform
