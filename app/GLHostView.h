#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

class ZizivEzereView;

// The GL view's place in the retained view tree: views over the picture (the menu scroll view, the
// help overlay, buttons) are its subviews, its size becomes the GL view's bounds, and touches that
// no view over it takes reach the GL view, in its own points (origin top left).
class GLHostView : public platform::View {
public:
    GLHostView(platform::Rect frame, std::shared_ptr<ZizivEzereView> glView);

    const std::shared_ptr<ZizivEzereView>& glView() const { return glView_; }
    // Runs after every change of the GL view's size (a window resize or turn).
    void setResizeHandler(std::function<void()> handler) { resizeHandler_ = std::move(handler); }

    void layoutSubviews() override;
    void touchesBegan(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    void touchesMoved(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    void touchesEnded(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    void touchesCancelled(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    bool handleGesture(const platform::GestureEvent& gesture) override;

private:
    std::vector<platform::Touch> inViewPoints(const std::vector<platform::Touch>& touches) const;

    std::shared_ptr<ZizivEzereView> glView_;
    std::function<void()> resizeHandler_;
};
