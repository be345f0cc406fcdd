#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class View;
}

// The category menu over the GL view: a title and rows of an icon and a text. A tap on a row
// reports its index, a tap anywhere else on the menu -1, at most once; either way the menu goes.
class MenuViewInterface {
public:
    using Factory = std::function<std::shared_ptr<MenuViewInterface>()>;
    using SelectionBlock = std::function<void(int)>;
    virtual ~MenuViewInterface() = default;

    // The factory set last, else a MenuView.
    static std::shared_ptr<MenuViewInterface> make();
    static void setFactory(Factory factory);

    // Its frame is set by the owner before it is built.
    virtual std::shared_ptr<platform::View> view() = 0;
    virtual void setSelectionBlock(SelectionBlock block) = 0;
    virtual void buildMenuWithTitle(const std::string& title, const std::vector<std::string>& items,
                                    const std::vector<std::string>& images) = 0;
    // Removes the menu without a choice; a second call does nothing.
    virtual void dismiss() = 0;
    // What a touch on the menu outside its rows does: -1 reported (once), then dismiss.
    virtual void touchOutsideRows() = 0;
};
