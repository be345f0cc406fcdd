/*
 * Shows a two-section table over a FolderBrowser and turns clicks on its rows into moves of that
 * browser. A move ends in refresh(), which rewrites the title and reloads the rows; these read the
 * browser afresh, so no second list of folders has to be kept in step. choose() and cancel() both
 * end in finish(), which lets one answer through and delivers it once the dismissal completes.
 */
#include "platform/ui/FolderChooserController.h"

#include "platform/foundation/Directories.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace fs = std::filesystem;

namespace platform {

// Section 0: the places; section 1: ".." (unless at the root) and the sub-folders.
class FolderChooserController::Rows : public TableViewDataSource {
public:
    explicit Rows(FolderChooserController& owner) : owner_(owner) {}
    int numberOfSections(const TableView&) const override { return 2; }
    int numberOfRows(const TableView&, int section) const override {
        if (section == 0) return int(places.size());
        // Three sub-folders make four rows below the root, and three rows at the root.
        return int(owner_.browser_.subfolders().size()) + (hasParent() ? 1 : 0);
    }
    std::string titleForHeader(const TableView&, int section) const override {
        return section == 0 ? localized("Places") : owner_.browser_.folder().string();
    }
    void configureCell(const TableView&, TableViewCell& cell, IndexPath path) const override {
        cell.setAccessory(TableCellAccessory::DisclosureIndicator);
        if (path.section == 0) {
            cell.textLabel().setText(places[std::size_t(path.row)].name);
            cell.detailTextLabel().setText(places[std::size_t(path.row)].path.string());
            return;
        }
        cell.textLabel().setText(folderName(path.row));
    }
    // For /home/a the root path is /, which differs, so there is a parent; for / itself the two
    // are equal.
    bool hasParent() const { return owner_.browser_.folder() != owner_.browser_.folder().root_path(); }
    // The name a row of section 1 shows: ".." first when there is a parent.
    std::string folderName(int row) const {
        // With a parent, row 3 is sub-folder 2. The row is not checked, so it has to lie within
        // numberOfRows().
        if (hasParent()) {
            if (row == 0) return "..";
            --row;
        }
        return owner_.browser_.subfolders()[std::size_t(row)];
    }

    // Read once when the rows are made, so a place keeps its index while the chooser is open.
    std::vector<Directories::Place> places = Directories::userPlaces();

private:
    FolderChooserController& owner_;
};

// The argument of value_or is evaluated even when a start is given, so userPlaces() has to return
// at least one place in either case.
FolderChooserController::FolderChooserController(std::string chooseTitle, Chosen chosen, std::optional<fs::path> start)
    : chooseTitle_(std::move(chooseTitle)), chosen_(std::move(chosen)), browser_(start.value_or(Directories::userPlaces().front().path)) {}

FolderChooserController::~FolderChooserController() = default;

void FolderChooserController::viewDidLoad() {
    rows_ = std::make_shared<Rows>(*this);
    table_ = std::make_shared<TableView>(view()->bounds());
    table_->setAutoresizingMask(Autoresizing::FlexibleSize);
    table_->setDataSource(rows_);
    table_->setSelectionHandler([this](TableView&, IndexPath path) {
        if (path.section == 0) goToPlace(std::size_t(path.row));
        else if (const std::string name = rows_->folderName(path.row); name == "..") goUp();
        else descend(name);
    });
    view()->setBackgroundColor(Color::white());
    view()->addSubview(table_);
    NavigationItem item;
    item.leftBarButtonItem = BarButtonItem::withTitle(localized("Cancel"), [this] { cancel(); });
    item.rightBarButtonItem = BarButtonItem::withTitle(chooseTitle_, [this] { choose(); });
    setNavigationItem(item);
    // Comes after setNavigationItem(): refresh() reads the item back and fills in its title, which
    // the untitled item above would otherwise overwrite.
    refresh();
}

void FolderChooserController::refresh() {
    // The filename of a root such as / is empty, so the whole path becomes the title there.
    std::string name = browser_.folder().filename().string();
    setTitle(name.empty() ? browser_.folder().string() : name);
    NavigationItem item = navigationItem();
    item.title = title();
    setNavigationItem(item);
    // A move may come before the view loads: the title is then already right, and viewDidLoad()
    // fills the table later.
    if (!table_) return;
    table_->reloadData();
    table_->setContentOffset({0, 0});
}

void FolderChooserController::goToPlace(std::size_t index) {
    // The places belong to rows_, which viewDidLoad() makes; before that a call does nothing.
    if (!rows_ || index >= rows_->places.size()) return;
    browser_.moveTo(rows_->places[index].path);
    refresh();
}

void FolderChooserController::goUp() {
    if (browser_.goUp()) refresh();
}

void FolderChooserController::moveTo(const fs::path& folder) {
    browser_.moveTo(folder);
    refresh();
}

void FolderChooserController::descend(const std::string& name) {
    if (browser_.descend(name)) refresh();
}

void FolderChooserController::choose() {
    // Refusing here leaves finish() unused, so the user can go to another folder and try again.
    if (!browser_.isWritable()) {
        presentViewController(AlertController::withOK(localized("Can't Copy Here"),
                                                      localized("This folder can't be written to:") + " " +
                                                          browser_.folder().string()),
                              true);
        return;
    }
    finish(browser_.folder());
}

void FolderChooserController::cancel() { finish(std::nullopt); }

void FolderChooserController::finish(std::optional<fs::path> folder) {
    // A second click, or Escape while the chooser is closing, stops here, as chosen_ has already
    // been moved away.
    if (finished_) return;
    finished_ = true;
    auto chosen = std::move(chosen_);
    // Captures the callback and the folder by value and not this, so the completion does not
    // depend on the controller still existing.
    dismissViewController(true, [chosen, folder] {
        if (chosen) chosen(folder);
    });
}

bool FolderChooserController::keyPressed(const KeyPress& press) {
    if (press.key == Key::Escape) {
        cancel();
        return true;
    }
    return table_ && table_->keyPressed(press);
}

} // namespace platform
