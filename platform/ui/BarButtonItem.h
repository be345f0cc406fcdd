#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Button;
class UIImage;

// A button of a navigation bar, described apart from its view: a text or a picture, an action,
// and whether it is enabled and shown. The bar makes the button; changes made while it shows
// reach the button at once.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action);
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<UIImage> image, Action action);

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    // What the button is called for someone who cannot see it; the title when not given.
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // Runs the action as a click on its button would, when it is enabled and shown.
    bool trigger() const;

    // Bar side: the button that shows the item (kept up to date), or nullptr.
    std::shared_ptr<Button> makeButton();
    std::shared_ptr<Button> button() const { return button_.lock(); }

private:
    void apply() const;

    std::string title_;
    std::string accessibilityLabel_;
    std::shared_ptr<UIImage> image_;
    Action action_;
    bool enabled_ = true;
    bool hidden_ = false;
    std::weak_ptr<Button> button_;
};

// What a controller shows in the navigation bar while it is on top: a title (the controller's
// own when empty), buttons on the left and the right, and whether the back button is kept off.
struct NavigationItem {
    std::string title;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    bool hidesBackButton = false;
};

} // namespace platform
