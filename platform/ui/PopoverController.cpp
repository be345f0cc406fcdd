/*
 * Shows a content controller's view over a window, pointing at a rectangle, and takes it away
 * again. presentFromRect has place work out the side, box and arrow tip, then hangs a backdrop
 * holding arrow and box in the window. A touch on the backdrop, or Escape through keyPressed, goes
 * by tappedOutside to dismissPopoverAnimated and then to the delegate. A shared list of weak
 * pointers keeps the order of showing, which topmostIn reads from its end. The controller must be
 * owned by a shared_ptr, since it hands out pointers to itself.
 */
#include "platform/ui/PopoverController.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "platform/media/Image.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {

// A triangle pointing up, white (the arrow's colour is its tint), at twice its size in points.
const UIImage& arrowImage() {
    // Made once, on first use, and shared by every arrow: 52 by 26 pixels for 26 by 13 points.
    static const std::shared_ptr<UIImage> image = [] {
        const int w = int(PopoverController::arrowWidth * 2), h = int(PopoverController::arrowLength * 2);
        Image triangle = Image::blank(w, h);
        for (int y = 0; y < h; ++y) {
            const float half = (y + 0.5f) / h * w * 0.5f;
            for (int x = 0; x < w; ++x) {
                const float distance = std::abs(x + 0.5f - w * 0.5f);
                // Alpha falls from full to none over one pixel across the slanted edge. In the top
                // row half is 0.5 and the two middle pixels lie 0.5 from the centre, so each gets
                // a coverage of 0.5, stored as 128.
                const float coverage = std::clamp(half - distance + 0.5f, 0.0f, 1.0f);
                std::uint8_t* p = triangle.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = std::uint8_t(coverage * 255 + 0.5f);
            }
        }
        return UIImage::withImage(std::move(triangle), 2);
    }();
    return *image;
}

// The popovers that show, in the order they were shown.
std::vector<std::weak_ptr<PopoverController>>& shownPopovers() {
    static std::vector<std::weak_ptr<PopoverController>> shown;
    return shown;
}

// Also drops entries whose popover has died, since the list does not keep popovers alive.
void forget(const PopoverController& popover) {
    std::erase_if(shownPopovers(), [&](const std::weak_ptr<PopoverController>& weak) {
        auto shown = weak.lock();
        return !shown || shown.get() == &popover;
    });
}

} // namespace

// Over the whole window: a touch that reaches it has missed the box.
class PopoverController::Backdrop : public View {
public:
    // The owner is held weakly because the popover itself holds the backdrop; a strong pointer
    // back would keep both alive for good.
    Backdrop(Rect frame, std::weak_ptr<PopoverController> owner) : View(frame), owner_(std::move(owner)) {}
    void touchesBegan(const std::vector<Touch>&, const UIEvent&) override {
        if (auto owner = owner_.lock()) owner->tappedOutside();
    }
    void touchesMoved(const std::vector<Touch>&, const UIEvent&) override {}
    void touchesEnded(const std::vector<Touch>&, const UIEvent&) override {}
    void touchesCancelled(const std::vector<Touch>&, const UIEvent&) override {}

private:
    std::weak_ptr<PopoverController> owner_;
};

// The box around the content; touches on its empty parts stay in it.
class PopoverController::Box : public View {
public:
    using View::View;
    // A touch passed on to the backdrop would count as outside and close the popover, so all four
    // handlers do nothing.
    void touchesBegan(const std::vector<Touch>&, const UIEvent&) override {}
    void touchesMoved(const std::vector<Touch>&, const UIEvent&) override {}
    void touchesEnded(const std::vector<Touch>&, const UIEvent&) override {}
    void touchesCancelled(const std::vector<Touch>&, const UIEvent&) override {}
};

// Derives from Box so that a touch on the arrow does not close the popover either.
class PopoverController::Arrow : public Box {
public:
    using Box::Box;
    void draw(DrawContext& context) const override {
        // The colour is read at each drawing, while the box copies its background when it is
        // shown.
        context.drawImage(context.bounds(), arrowImage(), PopoverController::appearance().fillColor);
    }
};

PopoverController::Appearance& PopoverController::appearance() {
    static Appearance shared;
    return shared;
}

PopoverController::PopoverController(std::shared_ptr<ViewController> content) : content_(std::move(content)) {}

PopoverController::~PopoverController() {
    // A popover destroyed while it shows must take its views along, or the backdrop would stay
    // over the window with nobody to close it.
    if (backdrop_) backdrop_->removeFromSuperview();
}

void PopoverController::place(Rect anchor, Size window) {
    const Size size = contentSize_;
    const float m = windowMargin, a = arrowLength;
    struct Side {
        PopoverArrowDirection direction;
        float room;    // along the axis away from the anchor
        float needed;
    };
    // The order is the order of preference. With a 320 by 320 box, a window 1024 high and an
    // anchor from y 100 to 140, above has 92 of the 333 points needed and below has 876, so the
    // box goes below with its top at 153.
    const Side sides[] = {
        {PopoverArrowDirection::Down, anchor.minY() - m, size.height + a},
        {PopoverArrowDirection::Up, window.height - m - anchor.maxY(), size.height + a},
        {PopoverArrowDirection::Left, window.width - m - anchor.maxX(), size.width + a},
        {PopoverArrowDirection::Right, anchor.minX() - m, size.width + a},
    };
    const Side* chosen = nullptr;
    for (const Side& side : sides)
        if (side.room >= side.needed) {
            chosen = &side;
            break;
        }
    // Nowhere fits: the side with the most room to spare.
    if (!chosen)
        chosen = &*std::max_element(std::begin(sides), std::end(sides),
                                    [](const Side& x, const Side& y) { return x.room - x.needed < y.room - y.needed; });
    direction_ = chosen->direction;
    auto along = [m](float centre, float length, float limit) {
        // Centres the box on the anchor, then pushes it inside the margins: centre 750, length 320
        // and limit 768 give 590, clamped to 440. The inner max keeps the clamp's bounds in order
        // for a box too long for the window, which then starts at the margin.
        return std::clamp(centre - length / 2, m, std::max(m, limit - m - length));
    };
    switch (direction_) {
    case PopoverArrowDirection::Down:
        box_ = Rect::make(along(anchor.midX(), size.width, window.width), anchor.minY() - a - size.height, size.width,
                          size.height);
        arrowTip_ = {anchor.midX(), anchor.minY()};
        break;
    case PopoverArrowDirection::Up:
        box_ = Rect::make(along(anchor.midX(), size.width, window.width), anchor.maxY() + a, size.width, size.height);
        arrowTip_ = {anchor.midX(), anchor.maxY()};
        break;
    case PopoverArrowDirection::Left:
        box_ = Rect::make(anchor.maxX() + a, along(anchor.midY(), size.height, window.height), size.width, size.height);
        arrowTip_ = {anchor.maxX(), anchor.midY()};
        break;
    case PopoverArrowDirection::Right:
        box_ = Rect::make(anchor.minX() - a - size.width, along(anchor.midY(), size.height, window.height), size.width,
                          size.height);
        arrowTip_ = {anchor.minX(), anchor.midY()};
        break;
    }
    // The arrow stays on the box's edge even when the box was pushed aside.
    const float inset = arrowWidth / 2 + 4;
    // The inset is 26 / 2 + 4 = 17. For a box from 440 to 760 a tip at 750 moves back to 743. The
    // max again keeps the bounds in order, here for a box shorter than two insets.
    if (direction_ == PopoverArrowDirection::Down || direction_ == PopoverArrowDirection::Up)
        arrowTip_.x = std::clamp(arrowTip_.x, box_.minX() + inset, std::max(box_.minX() + inset, box_.maxX() - inset));
    else
        arrowTip_.y = std::clamp(arrowTip_.y, box_.minY() + inset, std::max(box_.minY() + inset, box_.maxY() - inset));
}

bool PopoverController::presentFromRect(Rect rect, View& view, bool animated) {
    auto window = view.window();
    if (!window || !content_) {
        std::fprintf(stderr, "PopoverController: shown from a view that is in no window; it is not shown\n");
        return false;
    }
    if (visible_) {
        std::fprintf(stderr, "PopoverController: already shown; it is not shown twice\n");
        return false;
    }
    // Has to come before the views are made, as they take their geometry from box_, arrowTip_ and
    // direction_. The backdrop covers the window, so window points serve for its subviews too.
    place(view.convertRectToView(rect, nullptr), window->bounds().size);

    backdrop_ = std::make_shared<Backdrop>(window->bounds(), weak_from_this());
    backdrop_->setAutoresizingMask(Autoresizing::FlexibleSize);
    boxView_ = std::make_shared<Box>(box_);
    const Appearance& look = appearance();
    boxView_->setBackgroundColor(look.backgroundColor);
    boxView_->setClipsToBounds(true);
    const auto& content = content_->view();
    content->setAutoresizingMask(Autoresizing::None);
    content->setFrame(Rect::make(0, 0, box_.width(), box_.height()));
    if (look.innerStrokeColor.isVisible()) content->setBorder(1, look.innerStrokeColor);
    boxView_->addSubview(content);

    // The triangle's base lies on the box's edge, its tip on the rectangle.
    static constexpr float turn[] = {0, std::numbers::pi_v<float>, -std::numbers::pi_v<float> / 2,
                                     std::numbers::pi_v<float> / 2};
    arrow_ = std::make_shared<Arrow>(Rect::make(0, 0, arrowWidth, arrowLength));
    Point centre = arrowTip_;
    // The arrow is placed by its centre, half its length from the tip towards the box: pointing
    // down at y 200, the centre is at 193.5.
    switch (direction_) {
    case PopoverArrowDirection::Down: centre.y -= arrowLength / 2; break;
    case PopoverArrowDirection::Up: centre.y += arrowLength / 2; break;
    case PopoverArrowDirection::Left: centre.x += arrowLength / 2; break;
    case PopoverArrowDirection::Right: centre.x -= arrowLength / 2; break;
    }
    arrow_->setCenter(centre);
    // The angles are indexed by the enum's order Up, Down, Left, Right, so changing that order
    // means changing the table.
    arrow_->setTransform(AffineTransform::makeRotation(turn[int(direction_)]));
    backdrop_->addSubview(arrow_);
    backdrop_->addSubview(boxView_);

    visible_ = true;
    // Removing before adding keeps the popover in the list once, at the end, as the newest.
    forget(*this);
    shownPopovers().push_back(weak_from_this());
    content_->beginAppearanceTransition(true, animated);
    window->addSubview(backdrop_);
    // Holds the content itself rather than the popover, so the transition can be ended even if the
    // popover is gone by then.
    auto finished = [content = content_](bool) { content->endAppearanceTransition(); };
    if (!animated) {
        finished(true);
        return true;
    }
    // The starting state is set without animation, so that the growth runs from 0.3 of the size to
    // full. The scale is joined to the present transform to keep the arrow's rotation.
    ViewAnimator::performWithoutAnimation([&] {
        for (const auto& part : {boxView_, arrow_}) {
            part->setAlpha(0);
            part->setTransform(part->transform().concat(AffineTransform::makeScale(0.3f, 0.3f)));
        }
    });
    ViewAnimator::animate(appearDuration, [&] {
        boxView_->setAlpha(1);
        boxView_->setTransform(AffineTransform::identity());
        arrow_->setAlpha(1);
        arrow_->setTransform(AffineTransform::makeRotation(turn[int(direction_)]));
    }, finished);
    return true;
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!visible_) return;
    // Cleared first, so a second call returns above and the content gets one begin and one end for
    // each dismissal.
    visible_ = false;
    forget(*this);
    // Copies for the end of the fade: backdrop_ may by then belong to a new showing, or the
    // popover may be gone.
    auto backdrop = backdrop_;
    auto content = content_;
    content->beginAppearanceTransition(false, animated);
    auto remove = [backdrop, content](bool) {
        backdrop->removeFromSuperview();
        content->endAppearanceTransition();
    };
    // Gone for touches at once; only its picture fades.
    backdrop->setUserInteractionEnabled(false);
    if (!animated) {
        remove(true);
        return;
    }
    ViewAnimator::animate(appearDuration, [&] { backdrop->setAlpha(0); }, remove);
}

void PopoverController::tappedOutside() {
    if (!visible_) return;
    // The delegate may let go of the last reference during its call. It is told after the
    // dismissal, so it finds the popover no longer visible.
    auto keepAlive = shared_from_this();
    dismissPopoverAnimated(true);
    if (auto delegate = delegate_.lock()) delegate->popoverControllerDidDismissPopover(*this);
}

std::shared_ptr<PopoverController> PopoverController::topmostIn(const UIWindow& window) {
    auto& shown = shownPopovers();
    // Walks from the newest back, passing over popovers that have died or show in another window.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        auto popover = it->lock();
        if (popover && popover->visible_ && popover->backdrop_ && popover->backdrop_->window().get() == &window)
            return popover;
    }
    return nullptr;
}

bool PopoverController::keyPressed(const KeyPress& press) {
    if (!visible_) return false;
    // The content's handler may release this popover, or dismiss it and still return false;
    // tappedOutside then sees visible_ cleared and does nothing.
    auto keepAlive = shared_from_this();
    if (content_ && content_->keyPressed(press)) return true;
    // A repeat is not taken, so an Escape held down after closing one popover does not close the
    // next.
    if (press.key != Key::Escape || press.repeat) return false;
    tappedOutside();
    return true;
}

} // namespace platform
