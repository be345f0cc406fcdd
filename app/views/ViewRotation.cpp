/*
 * Gives each view in a list the same rotation, skipping null entries. The angle replaces the
 * view's transform instead of adding to it, so repeating a call turns nothing further.
 */
#include "app/views/ViewRotation.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewAnimator.h"

namespace {

constexpr double rotationDuration = 0.25;

} // namespace

void performRotationWithAngle(float angle, const std::vector<std::shared_ptr<platform::View>>& views, bool animated) {
    auto turn = [&] {
        for (const auto& view : views)
            if (view) view->setTransform(platform::AffineTransform::makeRotation(angle));
    };
    if (animated) platform::ViewAnimator::animate(rotationDuration, turn);
    else platform::ViewAnimator::performWithoutAnimation(turn);
}
