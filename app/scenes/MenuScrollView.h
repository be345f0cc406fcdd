#pragma once

#include <memory>

#include "platform/ui/ScrollView.h"

class ZizivEzereView;

// A transparent scroll view over the GL view (the effect grid's pages, a preview strip). Touches
// go on to the GL view's own touch handling until the scroll view starts dragging, so a tap reaches
// the scene while a swipe scrolls and ends there as a cancelled touch.
//
// The scroll view's superview stands for the GL view: touches are handed on in its coordinates.
class MenuScrollView : public platform::ScrollView {
public:
    using ScrollView::ScrollView;

    std::shared_ptr<ZizivEzereView> pbview() const { return pbview_.lock(); }
    void setPbview(const std::weak_ptr<ZizivEzereView>& view) { pbview_ = view; }

    void touchesBegan(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    void touchesMoved(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    void touchesEnded(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    void touchesCancelled(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;

private:
    // The touches with their locations in the GL view's points.
    std::vector<platform::Touch> inGLView(const std::vector<platform::Touch>& touches) const;

    std::weak_ptr<ZizivEzereView> pbview_;
};
