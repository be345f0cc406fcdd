/*
 * Shares each touch between the GL view and the scroll view's own handling. The handlers send
 * converted copies to the GL view, if it still exists, and then pass the originals to ScrollView.
 * As ScrollView runs second, isDragging still tells the state from before the event.
 */
#include "app/scenes/MenuScrollView.h"

#include "app/ZizivEzereView.h"

// Works on a copy, so ScrollView gets its locations unchanged. Without a superview there is
// nothing to convert to, and the copy is returned as it is.
std::vector<platform::Touch> MenuScrollView::inGLView(const std::vector<platform::Touch>& touches) const {
    std::vector<platform::Touch> converted = touches;
    auto host = superview();
    if (!host) return converted;
    for (auto& touch : converted) {
        touch.location = host->convertPointFromView(touch.location, nullptr);
        touch.previousLocation = host->convertPointFromView(touch.previousLocation, nullptr);
    }
    return converted;
}

void MenuScrollView::touchesBegan(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) {
    if (auto view = pbview(); view && !isDragging()) view->touchesBegan(inGLView(touches));
    ScrollView::touchesBegan(touches, event);
}

void MenuScrollView::touchesMoved(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) {
    if (auto view = pbview(); view && !isDragging()) view->touchesMoved(inGLView(touches));
    ScrollView::touchesMoved(touches, event);
}

void MenuScrollView::touchesEnded(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) {
    if (auto view = pbview(); view && !isDragging()) view->touchesEnded(inGLView(touches));
    ScrollView::touchesEnded(touches, event);
}

void MenuScrollView::touchesCancelled(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) {
    // Not held back by isDragging, so a GL view that saw the touch begin also hears that it is
    // over.
    if (auto view = pbview()) view->touchesCancelled(inGLView(touches));
    ScrollView::touchesCancelled(touches, event);
}
