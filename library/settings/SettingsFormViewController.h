#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "library/settings/SettingsRow.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class SettingsView;

namespace platform {
class PickerView;
}

// Draws the settings form as a table: a row per row of the form, a switch for each toggle, the
// blue check mark on the chosen video source, grey values with a chevron, an open wheel below its
// row and each section's footer as a row of small grey text. A click runs the row; after every
// change the table is read from the form again and the form's dialogs show (the delete-all
// confirmation and result, the credits). Up and Down turn an open wheel, else move along the rows.
class SettingsFormViewController : public platform::ViewController, public platform::TableViewDataSource {
public:
    static constexpr float footerRowHeight = 52;

    explicit SettingsFormViewController(std::shared_ptr<SettingsView> form);

    const std::shared_ptr<SettingsView>& form() const { return form_; }
    const std::shared_ptr<platform::TableView>& tableView() const { return table_; }
    // Reads the rows again and shows what the form now asks for.
    void reload();
    // Where the row with that text is (the first such; wheels by their title), if shown.
    std::optional<platform::IndexPath> indexPathOfRow(const std::string& text, bool wheel = false) const;
    const std::shared_ptr<platform::PickerView>& wheel() const { return wheel_; }

    bool keyPressed(const platform::KeyPress& press) override;

    int numberOfSections(const platform::TableView&) const override;
    int numberOfRows(const platform::TableView&, int section) const override;
    std::string titleForHeader(const platform::TableView&, int section) const override;
    void configureCell(const platform::TableView&, platform::TableViewCell& cell, platform::IndexPath path) const override;
    float heightForRow(const platform::TableView&, platform::IndexPath path) const override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    // The form's row at a place of the table, or nullptr on a footer.
    const SettingsRow* rowAt(platform::IndexPath path) const;
    void select(platform::IndexPath path);
    void showDialogs();
    std::shared_ptr<platform::PickerView> wheelFor(const SettingsRow& row) const;

    std::shared_ptr<SettingsView> form_;
    std::vector<SettingsSection> sections_;
    std::shared_ptr<platform::TableView> table_;
    // One wheel view, reused while its row stays, so that a drag goes on across reloads.
    mutable std::shared_ptr<platform::PickerView> wheel_;
    mutable std::string wheelTitle_;
    bool dialogShown_ = false;
};
