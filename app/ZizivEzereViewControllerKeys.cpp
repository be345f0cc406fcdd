// The keys of the window, where the design has none: each does what a click on its button would
// do, and only when such a click would reach the button.
#include "app/ZizivEzereViewController.h"

#include "app/MenuViewInterface.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIWindow.h"

bool ZizivEzereViewController::clickWouldReach(const std::shared_ptr<platform::Button>& button) const {
    if (!button || !button->isEnabled()) return false;
    auto window = button->window();
    if (!window) return false;
    for (auto view = std::static_pointer_cast<platform::View>(button); view; view = view->superview())
        if (view->isHidden() || view->alpha() < 0.01f) return false;
    const platform::Point centre = button->convertPointToView(button->bounds().mid(), nullptr);
    return window->hitTest(centre) == button;
}

bool ZizivEzereViewController::click(const std::shared_ptr<platform::Button>& button) {
    if (!clickWouldReach(button)) return false;
    button->sendActions(platform::ControlEvent::TouchUpInside);
    return true;
}

bool ZizivEzereViewController::keyPressed(const platform::KeyPress& press) {
    // A held key is one click, not many.
    if (press.repeat) return press.key == platform::Key::Space || press.key == platform::Key::Escape;
    switch (press.key) {
    case platform::Key::Space: return click(outlets_.shutterButton);
    case platform::Key::Escape:
        if (auto open = popover_) {
            open->dismissPopoverAnimated(true);
            popoverControllerDidDismissPopover(*open);
            return true;
        }
        if (auto menu = menuView_) {
            menu->touchOutsideRows();
            return true;
        }
        if (!isEffectSceneShown()) return false;
        if (!(colorPickerViewHidden_ && headerViewHidden_ && footerViewHidden_)) {
            dismissUI();
            return true;
        }
        return click(outlets_.menuButton);
    default: return false;
    }
}
