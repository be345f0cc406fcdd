/*
 * Fits the root view into its window's safe area and the main view into the root view, again on
 * each call.
 */
#include "app/AdHandler.h"

#include "platform/ui/View.h"

void AdHandler::setMainView(const std::shared_ptr<platform::View>& view) {
    if (view != mainView_.lock()) {
        mainView_ = view;
        // Read only when the view differs from the held one, so it must already have its superview
        // when first passed.
        rootView_ = view ? view->superview() : nullptr;
    }
    handleResize();
}

void AdHandler::handleResize() {
    auto main = mainView_.lock();
    auto window = rootView_ ? rootView_->superview() : nullptr;
    if (!main || !window) return;
    // Off a phone, a top inset of 44 gives 64; with a bottom inset of 34, a window 800 high leaves
    // 702.
    const float top = insets_.top + (phone_ ? 0 : tabletTopMargin);
    const platform::Rect area = window->bounds();
    rootView_->setFrame(platform::Rect::make(area.minX() + insets_.left, area.minY() + top,
                                             area.width() - insets_.left - insets_.right,
                                             area.height() - top - insets_.bottom));
    main->setFrame(platform::Rect::make(0, 0, rootView_->bounds().width(), rootView_->bounds().height()));
}
