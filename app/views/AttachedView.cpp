/*
 * Works out a bar's frame from the orientation, the hidden state and defaultY, then puts the bar
 * there at once or with a slide and fade. rectForOrientation does the arithmetic for both
 * moveViewHidden and rotateFor, and shouldBeHidden_ carries the wanted state between them, so a
 * turn during a slide aims for the state last asked for.
 */
#include "app/views/AttachedView.h"

#include <algorithm>

#include "app/views/BarViewHost.h"
#include "platform/ui/ViewAnimator.h"

namespace {

bool isPortrait(int orientation) { return orientation == 1 || orientation == 2; }

} // namespace

void AttachedView::awakeFromNib() {
    if (backgroundColor().isVisible()) setBackgroundColor(platform::Color::clear());
    BaseBarView::awakeFromNib();
}

int AttachedView::orientation() const {
    auto h = host();
    return h ? h->statusBarOrientation() : 1;
}

platform::Rect AttachedView::rectForOrientation(int orientation, bool hidden) const {
    const auto parent = superview();
    const platform::Size area = parent ? parent->bounds().size : frame().size;
    const platform::Rect now = frame();
    // The shorter side of the present frame counts as the thickness, so the result is the same
    // whether the bar now lies or stands.
    const float thickness = std::min(now.width(), now.height());
    const float length = std::max(now.width(), now.height());
    const bool portrait = isPortrait(orientation);
    const float d = portrait ? area.height : area.width;
    float p;
    // With defaultY -60 in a portrait area 800 high, the bar shows at 740 and hides at 820. With
    // defaultY 0 and thickness 50 it hides at -70, its far edge 20 points outside.
    if (!hidden) p = float(defaultY_) + (defaultY_ < 0 ? d : 0);
    else p = defaultY_ < 0 ? d + hiddenDistance : -hiddenDistance - thickness;
    if (flashAndCamView_) {
        return portrait ? platform::Rect::make(area.width - length - groupMargin, p, length, thickness)
                        : platform::Rect::make(p, groupMargin, thickness, length);
    }
    return portrait ? platform::Rect::make(0, p, area.width, thickness) : platform::Rect::make(p, 0, thickness, area.height);
}

void AttachedView::moveViewHidden(bool hidden, bool animated) {
    const platform::Rect target = rectForOrientation(orientation(), hidden);
    shouldBeHidden_ = hidden;
    if (hidden) setSelectedButton(nullptr);
    if (!animated) {
        platform::ViewAnimator::performWithoutAnimation([&] {
            setFrame(target);
            setAlpha(1);
        });
        setHidden(hidden);
        return;
    }
    // The bar has to be visible while it slides in either direction; when hiding, the flag is set
    // only in the completion.
    setHidden(false);
    platform::ViewAnimator::performWithoutAnimation([&] { setAlpha(hidden ? 1 : 0); });
    // The completion holds the bar weakly, so a pending slide does not keep it alive.
    std::weak_ptr<View> weak = weak_from_this();
    platform::ViewAnimator::animate(
        slideDuration,
        [&] {
            setFrame(target);
            setAlpha(hidden ? 0 : 1);
        },
        [weak, hidden](bool) {
            auto self = std::static_pointer_cast<AttachedView>(weak.lock());
            // A later move decides the state when it came before this one finished.
            if (!self || self->shouldBeHidden_ != hidden) return;
            self->setHidden(hidden);
            // Alpha goes back to 1 after a fade-out, so at rest the hidden flag alone decides
            // whether the bar shows.
            platform::ViewAnimator::performWithoutAnimation([&] { self->setAlpha(1); });
        });
    if (auto h = host()) h->startAnimatedFrameChange();
}

void AttachedView::rotateFor(int orientation) {
    using platform::Autoresizing;
    platform::ViewAnimator::performWithoutAnimation([&] { setFrame(rectForOrientation(orientation, shouldBeHidden_)); });
    const bool portrait = isPortrait(orientation);
    if (flashAndCamView_) {
        setAutoresizingMask((portrait ? Autoresizing::FlexibleLeftMargin : Autoresizing::FlexibleRightMargin) |
                            Autoresizing::FlexibleBottomMargin);
        return;
    }
    // A bar measured from the far edge lets its near margin stretch, which keeps it at that far
    // edge when the superview changes size.
    const bool fromFarEdge = defaultY_ < 0;
    if (portrait)
        setAutoresizingMask(Autoresizing::FlexibleWidth |
                            (fromFarEdge ? Autoresizing::FlexibleTopMargin : Autoresizing::FlexibleBottomMargin));
    else
        setAutoresizingMask(Autoresizing::FlexibleHeight |
                            (fromFarEdge ? Autoresizing::FlexibleLeftMargin : Autoresizing::FlexibleRightMargin));
}
