#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/FolderBrowser.h"
#include "platform/ui/ViewController.h"

namespace platform {

class TableView;

// Chooses a folder to put something in, inside a navigation controller: the user's places (home
// and its XDG folders), then the present folder's parent ("..") and sub-folders; a click on a row
// goes there. The right bar button (titled by the caller, "Copy Here") takes the present folder
// when a file can be written there, else an alert says it cannot; "Cancel" or Escape gives up.
// The answer comes once, after the chooser has closed.
class FolderChooserController : public ViewController {
public:
    using Chosen = std::function<void(std::optional<std::filesystem::path> folder)>;

    FolderChooserController(std::string chooseTitle, Chosen chosen,
                            std::optional<std::filesystem::path> start = std::nullopt);
    ~FolderChooserController() override;

    const FolderBrowser& browser() const { return browser_; }
    // As the rows do: a place, "..", or a sub-folder by name.
    void goToPlace(std::size_t index);
    void goUp();
    void descend(const std::string& name);
    void moveTo(const std::filesystem::path& folder);
    // The bar buttons' actions.
    void choose();
    void cancel();

    bool keyPressed(const KeyPress& press) override;

protected:
    void viewDidLoad() override;

private:
    class Rows;
    void refresh();
    void finish(std::optional<std::filesystem::path> folder);

    std::string chooseTitle_;
    Chosen chosen_;
    FolderBrowser browser_;
    std::shared_ptr<Rows> rows_;
    std::shared_ptr<TableView> table_;
    bool finished_ = false;
};

} // namespace platform
