/*
 * Keeps a GL view at the size of its host and passes input on to it. A layout pass copies the
 * host's size to the GL view and then tells those who depend on it; touches are converted to the
 * host's points before they go on, while gestures are forwarded as they come. Without a GL view,
 * layout and input do nothing.
 */
#include "app/GLHostView.h"

#include "app/AdHandlerInterface.h"
#include "app/ZizivEzereView.h"

GLHostView::GLHostView(platform::Rect frame, std::shared_ptr<ZizivEzereView> glView)
    : View(frame), glView_(std::move(glView)) {
    setAutoresizingMask(platform::Autoresizing::FlexibleSize);
}

void GLHostView::layoutSubviews() {
    if (!glView_) return;
    const platform::Rect size = platform::Rect::make(0, 0, bounds().width(), bounds().height());
    // Layout passes that leave the size alone end here, so the ad handler and the resize handler
    // run only for a real change, after the GL view has been laid out.
    if (glView_->bounds() == size) return;
    glView_->setBounds(size);
    glView_->layoutSubviews();
    AdHandlerInterface::shared()->handleResize();
    if (resizeHandler_) resizeHandler_();
}

std::vector<platform::Touch> GLHostView::inViewPoints(const std::vector<platform::Touch>& touches) const {
    std::vector<platform::Touch> local = touches;
    for (auto& touch : local) {
        touch.location = locationOfTouch(touch);
        touch.previousLocation = previousLocationOfTouch(touch);
    }
    return local;
}

void GLHostView::touchesBegan(const std::vector<platform::Touch>& touches, const platform::UIEvent&) {
    if (glView_) glView_->touchesBegan(inViewPoints(touches));
}

void GLHostView::touchesMoved(const std::vector<platform::Touch>& touches, const platform::UIEvent&) {
    if (glView_) glView_->touchesMoved(inViewPoints(touches));
}

void GLHostView::touchesEnded(const std::vector<platform::Touch>& touches, const platform::UIEvent&) {
    if (glView_) glView_->touchesEnded(inViewPoints(touches));
}

void GLHostView::touchesCancelled(const std::vector<platform::Touch>& touches, const platform::UIEvent&) {
    if (glView_) glView_->touchesCancelled(inViewPoints(touches));
}

bool GLHostView::handleGesture(const platform::GestureEvent& gesture) {
    if (!glView_) return false;
    glView_->handleGesture(gesture);
    // True says that the gesture was passed on, whatever the GL view made of it.
    return true;
}
