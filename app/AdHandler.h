#pragma once

#include <memory>

#include "app/AdHandlerInterface.h"
#include "platform/ui/EdgeInsets.h"

namespace platform {
class View;
}

// Lays the main screen's content view out in the window's safe area whenever the main view is
// set, the interface turns or the GL view lays itself out: the main view's superview (the root
// view) takes the window's bounds less the safe-area insets, 20 points more at the top unless
// this is a phone, and the main view fills the root view. A main view that is gone, or a root
// view in no window, lays out nothing.
//
// A desktop is never a phone (platform::isPhone), so the application's handler has the margin.
//
// It also carries a banner's operations; no banner exists, so they do nothing and nothing goes
// to the network.
class AdHandler : public AdHandlerInterface {
public:
    static constexpr float tabletTopMargin = 20;

    explicit AdHandler(bool phone = false) : phone_(phone) {}

    void setPresentingQuery(PresentingQuery query) override { presenting_ = std::move(query); }
    // True while nothing is presented over the main view.
    bool safeToShowDialog() const override { return !(presenting_ && presenting_()); }
    void setMainView(const std::shared_ptr<platform::View>& view) override;
    void handleResize() override;
    void willAnimateRotation() override { handleResize(); }

    void setSuppressAds(bool /*suppress*/) {}
    void hideAds() {}
    void setEnabled(bool /*enabled*/) {}

    // The window's safe-area insets: none on a desktop; tests give their own.
    void setSafeAreaInsets(platform::EdgeInsets insets) { insets_ = insets; }
    std::shared_ptr<platform::View> mainView() const { return mainView_.lock(); }
    const std::shared_ptr<platform::View>& rootView() const { return rootView_; }

private:
    std::weak_ptr<platform::View> mainView_;
    std::shared_ptr<platform::View> rootView_;
    bool phone_;
    platform::EdgeInsets insets_{};
    PresentingQuery presenting_;
};
