/*
 * Draws a dimming overlay with a dark square and a pale dot at its middle, and lays it over
 * another view. The static function builds, sizes and attaches the overlay, then fades it in if
 * asked; hiding just detaches it from its superview.
 */
#include "platform/ui/ProgressHUD.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/ViewAnimator.h"

namespace platform {

ProgressHUD::ProgressHUD() {
    setBackgroundColor(Color{0, 0, 0, 0.3f});
    setAutoresizingMask(Autoresizing::FlexibleSize);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
    auto hud = std::make_shared<ProgressHUD>();
    // With no view the caller still gets an overlay, attached to nothing, so the result is never
    // null.
    if (!view) return hud;
    hud->setFrame(Rect::make(0, 0, view->bounds().width(), view->bounds().height()));
    view->addSubview(hud);
    if (!animated) return hud;
    hud->setAlpha(0);
    // The fade holds the overlay weakly, so the animation alone does not keep a hidden one alive.
    std::weak_ptr<ProgressHUD> weak = hud;
    ViewAnimator::animate(fadeDuration, [weak] {
        if (auto shown = weak.lock()) shown->setAlpha(1);
    });
    return hud;
}

void ProgressHUD::hide() { removeFromSuperview(); }

void ProgressHUD::draw(DrawContext& context) const {
    View::draw(context);
    const Rect area = context.bounds();
    const Rect box = Rect::make(area.midX() - boxSize / 2, area.midY() - boxSize / 2, boxSize, boxSize);
    context.fillRect(box, Color{0.1f, 0.1f, 0.1f, 0.8f});
    const float dot = boxSize / 4;
    context.fillEllipse(Rect::make(box.midX() - dot / 2, box.midY() - dot / 2, dot, dot), Color{1, 1, 1, 0.9f});
}

} // namespace platform
