/*
 * Flattens a view tree into draw commands by a depth-first walk in which a view draws before its
 * subviews, so later commands lie over earlier ones. Transform, alpha and clip are passed down the
 * recursion and combined at each level, which lets a command be drawn without looking at its view
 * again.
 */
#include "platform/ui/UISnapshot.h"

#include <algorithm>

#include "platform/ui/DrawContext.h"
#include "platform/ui/View.h"

namespace platform {

namespace {

// The clip is an upright box, so a turned rectangle is enclosed by its extremes: a 10 by 10 square
// turned by 45 degrees gives a box about 14.1 wide.
Rect windowBox(const Rect& rect, const AffineTransform& toWindow) {
    Point corners[4] = {toWindow.apply({rect.minX(), rect.minY()}), toWindow.apply({rect.maxX(), rect.minY()}),
                        toWindow.apply({rect.minX(), rect.maxY()}), toWindow.apply({rect.maxX(), rect.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect::make(minX, minY, maxX - minX, maxY - minY);
}

// Alpha above 1 is kept by the model (animations may start from it) but never brightens a drawing.
float drawnAlpha(const View& view) { return std::clamp(view.presentedAlpha(), 0.0f, 1.0f); }

void captureView(const View& view, const AffineTransform& parentToWindow, float parentAlpha, const Rect* parentClip,
                 std::vector<DrawCommand>& commands) {
    // Returning here drops the whole subtree, as does a combined alpha of 0 below.
    if (view.isHidden()) return;
    float alpha = parentAlpha * drawnAlpha(view);
    if (alpha <= 0) return;
    Rect bounds = view.bounds();
    bounds.size = view.presentedSize();
    AffineTransform toWindow =
        View::localToSuperview(view.presentedCenter(), bounds, view.presentedTransform()).concat(parentToWindow);

    DrawContext context(commands, toWindow, alpha, parentClip, bounds);
    view.draw(context);

    Rect clip;
    const Rect* childClip = parentClip;
    // Clipping narrows only what the subviews get; the view's own drawing above used its parent's
    // clip.
    if (view.clipsToBounds()) {
        clip = windowBox(bounds, toWindow);
        if (parentClip) clip = clip.intersection(*parentClip);
        childClip = &clip;
    }
    for (const auto& child : view.subviews()) captureView(*child, toWindow, alpha, childClip, commands);
}

} // namespace

std::shared_ptr<const UISnapshot> UISnapshot::capture(const View& root) {
    auto snapshot = std::make_shared<UISnapshot>();
    snapshot->size = root.presentedSize();
    // The root's own coordinates are the window's.
    Rect rootBounds = root.bounds();
    rootBounds.size = root.presentedSize();
    AffineTransform rootToWindow = View::localToSuperview(root.presentedCenter(), rootBounds, root.presentedTransform());
    // Cancels the root's own position: if its corner maps to (20, 30), the translation is (-20,
    // -30) and drawing starts at (0, 0).
    Point origin = rootToWindow.apply({rootBounds.minX(), rootBounds.minY()});
    AffineTransform parent = AffineTransform::makeTranslation(-origin.x, -origin.y);
    captureView(root, parent, 1.0f, nullptr, snapshot->commands);
    return snapshot;
}

} // namespace platform
