#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace platform {
class Button;
}
class BarViewHost;

// A bar of square buttons that scrolls when they do not all fit: horizontal when wider than high
// (first button on the left), vertical otherwise (first button at the bottom). At most six and a
// half buttons show at once on a phone, ten and a half elsewhere. The buttons keep the order of
// their frames' x when the bar first lays them out (sortedButtons). A bar that makes room for
// hidden buttons keeps their gaps; one that does not closes them. Main thread.
class BaseBarView : public platform::ScrollView, public platform::ScrollViewDelegate {
public:
    static constexpr float phoneSlots = 6.5f;
    static constexpr float otherSlots = 10.5f;

    static platform::Color plainTint();
    static platform::Color selectedTint();
    static platform::Color selectedFavoriteTint();

    explicit BaseBarView(platform::Rect frame = {});

    // The set-up once the bar lives in a shared pointer: no scroll indicators, its own scroll
    // delegate, the buttons' look.
    virtual void awakeFromNib();

    void setHost(std::weak_ptr<BarViewHost> host) { host_ = std::move(host); }
    std::shared_ptr<BarViewHost> host() const { return host_.lock(); }

    // Adds the button to the bar and to its buttons.
    void addButton(std::shared_ptr<platform::Button> button);
    const std::vector<std::shared_ptr<platform::Button>>& buttons() const { return buttons_; }
    // The buttons by their frames' x, fixed at the first call.
    const std::vector<std::shared_ptr<platform::Button>>& sortedButtons() const;
    // Replaces the bar's buttons (and its subviews that were buttons) by these, in this order.
    void setSortedButtons(std::vector<std::shared_ptr<platform::Button>> buttons);
    // The index in sortedButtons, or -1.
    int indexOfButton(const platform::Button& button) const;

    bool makeSpaceForHiddenButtons() const { return makeSpaceForHiddenButtons_; }
    void setMakeSpaceForHiddenButtons(bool makeSpace) { makeSpaceForHiddenButtons_ = makeSpace; }
    // Points between a button and the bar's long edges; the host's full-size button has none.
    int inset() const { return inset_; }
    void setInset(int inset);

    // Every button: light grey tint, picture fitted, title in the tint, no darkening while pressed,
    // title shrinking to fit.
    void adjustButtonSettings();

    std::shared_ptr<platform::Button> selectedButton() const { return selectedButton_.lock(); }
    // Highlights the new button and returns the old one to normal.
    virtual void setSelectedButton(const std::shared_ptr<platform::Button>& button);
    static void setButton(platform::Button& button, bool highlighted);
    static void setFavoriteButton(platform::Button& button, bool highlighted);
    // What a button of the bar does when tapped, for bars whose buttons choose within the bar.
    void defaultAction(platform::Button& button);

    void layoutSubviews() override;
    void scrollViewWillBeginDragging(platform::ScrollView& scrollView) override;

private:
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    mutable std::optional<std::vector<std::shared_ptr<platform::Button>>> sortedButtons_;
    std::weak_ptr<platform::Button> selectedButton_;
    std::weak_ptr<BarViewHost> host_;
    bool makeSpaceForHiddenButtons_ = true;
    int inset_ = 0;
};
