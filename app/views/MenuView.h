#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/MenuViewInterface.h"
#include "platform/ui/View.h"

namespace platform {
class Button;
class Control;
class Label;
class ScrollView;
}

// The category menu: a title over rows of an icon and a text, which slide in from both sides and
// form a block centred in the menu. A tap on a row reports its index, a tap anywhere else -1, at
// most once; either way the menu slides out and removes itself. More rows than fit scroll.
//
// The owner sets the frame before building (the free area of the screen).
class MenuView : public platform::View, public MenuViewInterface {
public:
    static constexpr float rowHeight = 40;
    static constexpr float titleAreaHeight = 70;
    static constexpr float titleHeight = 50;
    static constexpr float iconSize = 30;
    static constexpr float iconToText = 20;
    static constexpr float textFontSize = 15;
    static constexpr float slideDuration = 0.3f;

    MenuView();

    // MenuViewInterface
    std::shared_ptr<platform::View> view() override { return shared_from_this(); }
    void setSelectionBlock(SelectionBlock block) override { selectionBlock_ = std::move(block); }
    void buildMenuWithTitle(const std::string& title, const std::vector<std::string>& items,
                            const std::vector<std::string>& images) override;
    void dismiss() override;
    void touchOutsideRows() override;

    void buttonPressed(platform::Control& button);
    void touchesBegan(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;

    const SelectionBlock& selectionBlock() const { return selectionBlock_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::vector<std::shared_ptr<platform::Button>>& tbuttons() const { return tbuttons_; }
    const std::vector<std::shared_ptr<platform::Button>>& ibuttons() const { return ibuttons_; }
    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
    // The width of the block of icons and texts (the widest text and 50 points).
    float blockWidth() const { return blockWidth_; }

private:
    void report(int index);
    std::shared_ptr<platform::Button> rowButton(int index, platform::Rect frame);

    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::ScrollView> scrollView_;
    std::vector<std::shared_ptr<platform::Button>> tbuttons_;
    std::vector<std::shared_ptr<platform::Button>> ibuttons_;
    SelectionBlock selectionBlock_;
    float blockWidth_ = 0;
};
