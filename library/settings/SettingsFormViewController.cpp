/*
 * Shows the settings form as a table and carries the user's choices back to it. sections_ is a
 * snapshot of the form's rows, and the table's data source methods read only that. A click or a
 * turned wheel runs the callback stored in its row, which lets the form change; reload then takes
 * a new snapshot, refreshes the cells or the whole table, and lets showDialogs present what the
 * form asks for. Answering a dialog runs a step of the form and reloads again.
 */
#include "library/settings/SettingsFormViewController.h"

#include "library/settings/CreditsView.h"
#include "library/settings/SettingsView.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UIImage.h"

using platform::IndexPath;

namespace {

constexpr platform::Color buttonBlue = platform::Color::rgba(0.0f, 0.478f, 1.0f);

// A mark of the given size whatever its picture's.
class MarkView : public platform::ImageView {
public:
    // AspectFit keeps a picture that is not square undistorted in the square box.
    MarkView(const char* image, float side) : ImageView(platform::UIImage::named(image)), side_(side) {
        setContentMode(platform::ContentMode::AspectFit);
    }
    platform::Size sizeThatFits(platform::Size) const override { return {side_, side_}; }

private:
    float side_;
};

// Rows of the same kinds and texts: only values changed, no row came or went.
bool sameRows(const std::vector<SettingsSection>& a, const std::vector<SettingsSection>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t s = 0; s < a.size(); ++s) {
        // Equal sizes are checked first, since the loop below uses one index for both lists.
        if (a[s].rows.size() != b[s].rows.size()) return false;
        for (std::size_t r = 0; r < a[s].rows.size(); ++r)
            if (a[s].rows[r].kind != b[s].rows[r].kind || a[s].rows[r].text != b[s].rows[r].text) return false;
    }
    return true;
}

} // namespace

SettingsFormViewController::SettingsFormViewController(std::shared_ptr<SettingsView> form) : form_(std::move(form)) {
    setTitle(platform::localized("Settings"));
}

void SettingsFormViewController::loadView() {
    table_ = std::make_shared<platform::TableView>(platform::Screen::main().bounds());
    table_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    // shared_from_this throws unless a shared_ptr already owns the controller, so the view cannot
    // be loaded from the constructor.
    table_->setDataSource(std::dynamic_pointer_cast<platform::TableViewDataSource>(shared_from_this()));
    // The controller owns the table, so a strong pointer in the table's handler would make a
    // cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    table_->setSelectionHandler([weak](platform::TableView&, IndexPath path) {
        if (auto self = std::static_pointer_cast<SettingsFormViewController>(weak.lock())) self->select(path);
    });
    setView(table_);
    // The snapshot must be filled before reloadData, whose data source calls index into it.
    sections_ = form_->sections();
    table_->reloadData();
}

void SettingsFormViewController::viewWillAppear(bool) { reload(); }

void SettingsFormViewController::reload() {
    if (!table_) return;
    auto fresh = form_->sections();
    // Compared before the move below, which replaces the old snapshot.
    const bool structureKept = sameRows(sections_, fresh);
    sections_ = std::move(fresh);
    if (structureKept) {
        // Values only: the cells on screen take them where they are, so that a wheel being
        // turned keeps its place under the finger.
        for (const IndexPath& path : table_->indexPathsForVisibleRows()) {
            const SettingsRow* row = rowAt(path);
            auto cell = table_->cellForRow(path);
            // Footer rows have no SettingsRow and are skipped.
            if (!row || !cell) continue;
            // Only Value and Choice cells are rewritten; a Choice goes through configureCell to
            // gain or lose its check mark.
            if (row->kind == SettingsRow::Kind::Value) cell->detailTextLabel().setText(row->value);
            if (row->kind == SettingsRow::Kind::Choice) configureCell(*table_, *cell, path);
        }
    } else {
        table_->reloadData();
    }
    // Comes last, so the table is up to date beneath any dialog.
    showDialogs();
}

// A wheel may carry the same text as another row, so the text alone does not identify a row;
// `wheel` says which of the two is meant. The first match wins.
std::optional<IndexPath> SettingsFormViewController::indexPathOfRow(const std::string& text, bool wheel) const {
    for (std::size_t s = 0; s < sections_.size(); ++s)
        for (std::size_t r = 0; r < sections_[s].rows.size(); ++r) {
            const SettingsRow& row = sections_[s].rows[r];
            if (row.text == text && (row.kind == SettingsRow::Kind::Wheel) == wheel) return IndexPath{int(s), int(r)};
        }
    return std::nullopt;
}

// --- the table

int SettingsFormViewController::numberOfSections(const platform::TableView&) const { return int(sections_.size()); }

int SettingsFormViewController::numberOfRows(const platform::TableView&, int section) const {
    const auto& s = sections_[std::size_t(section)];
    // A footer is drawn as one more row at the end: three rows with a footer make four, and the
    // path with row 3 is the footer.
    return int(s.rows.size()) + (s.footer.empty() ? 0 : 1);
}

std::string SettingsFormViewController::titleForHeader(const platform::TableView&, int section) const {
    return sections_[std::size_t(section)].header;
}

// Null marks a footer row or a path out of range, and callers rely on that to tell footers apart.
// The pointer leads into sections_ and dies when reload replaces it.
const SettingsRow* SettingsFormViewController::rowAt(IndexPath path) const {
    if (path.section < 0 || std::size_t(path.section) >= sections_.size()) return nullptr;
    const auto& rows = sections_[std::size_t(path.section)].rows;
    return path.row >= 0 && std::size_t(path.row) < rows.size() ? &rows[std::size_t(path.row)] : nullptr;
}

float SettingsFormViewController::heightForRow(const platform::TableView&, IndexPath path) const {
    const SettingsRow* row = rowAt(path);
    if (!row) return footerRowHeight;
    return row->kind == SettingsRow::Kind::Wheel ? platform::PickerView::rowHeight * platform::PickerView::visibleRows : 0;
}

std::shared_ptr<platform::PickerView> SettingsFormViewController::wheelFor(const SettingsRow& row) const {
    // One picker is kept and reused while the title stays the same, so configuring its cell again
    // does not replace a wheel in use. Another title gets a new picker.
    if (!wheel_ || wheelTitle_ != row.text) {
        wheel_ = std::make_shared<platform::PickerView>();
        wheelTitle_ = row.text;
        std::weak_ptr<const ViewController> weak = weak_from_this();
        wheel_->addAction(
            [weak](platform::Control& sender) {
                // The pointer is const only because this method is; reload needs the controller
                // itself.
                auto self = std::const_pointer_cast<SettingsFormViewController>(
                    std::static_pointer_cast<const SettingsFormViewController>(weak.lock()));
                if (!self) return;
                // The row is looked up again by title, because the one this wheel was made for may
                // be gone from sections_ after a reload.
                auto path = self->indexPathOfRow(self->wheelTitle_, true);
                const SettingsRow* wheel = path ? self->rowAt(*path) : nullptr;
                // The choice is handed over before reload, so that the new snapshot already
                // contains it.
                if (wheel && wheel->chosen) wheel->chosen(static_cast<platform::PickerView&>(sender).selectedRow());
                self->reload();
            },
            platform::ControlEvent::ValueChanged);
    }
    // The choices go first, since the selected index counts within them.
    wheel_->setChoices(row.choices);
    wheel_->selectRow(row.selected);
    return wheel_;
}

void SettingsFormViewController::configureCell(const platform::TableView&, platform::TableViewCell& cell,
                                               IndexPath path) const {
    const SettingsRow* row = rowAt(path);
    if (!row) {
        auto& footer = cell.textLabel();
        footer.setText(sections_[std::size_t(path.section)].footer);
        footer.setFont("", 13);
        footer.setTextColor(platform::Color::grey(0.43f));
        footer.setNumberOfLines(0);
        cell.setBackgroundColor(platform::Color::grey(0.94f));
        return;
    }
    // The common look is set first and the switch below overrides it, as with the blue text of
    // buttons and values.
    cell.setBackgroundColor(platform::Color::white());
    auto& text = cell.textLabel();
    text.setFont("", 17);
    text.setNumberOfLines(1);
    text.setText(row->text);
    text.setTextColor(platform::Color::black());
    switch (row->kind) {
    case SettingsRow::Kind::Choice:
        // The nullptr matters: reload configures cells in place, and an old check mark would
        // otherwise stay on a row no longer chosen.
        cell.setAccessoryView(row->on ? std::make_shared<MarkView>("checkmark.png", 22) : nullptr);
        break;
    case SettingsRow::Kind::Button: text.setTextColor(buttonBlue); break;
    case SettingsRow::Kind::Value:
        text.setTextColor(buttonBlue);
        cell.detailTextLabel().setText(row->value);
        cell.setAccessoryView(std::make_shared<MarkView>("chevron.right.png", 18));
        break;
    case SettingsRow::Kind::Wheel: cell.setAccessoryView(wheelFor(*row)); break;
    case SettingsRow::Kind::Toggle: {
        auto toggle = std::make_shared<platform::Switch>();
        toggle->setOn(row->on);
        // The switch has no text of its own, so it takes the row's.
        toggle->setAccessibilityLabel(row->text);
        // The switch already shows its new state: the form only writes it.
        toggle->addAction(
            [toggled = row->toggled](platform::Control& sender) {
                if (toggled) toggled(static_cast<platform::Switch&>(sender).isOn());
            },
            platform::ControlEvent::ValueChanged);
        cell.setAccessoryView(toggle);
        break;
    }
    }
}

void SettingsFormViewController::select(IndexPath path) {
    const SettingsRow* row = rowAt(path);
    if (!row) return;
    if (row->kind == SettingsRow::Kind::Toggle) {
        // A click beside the switch flips it too.
        auto cell = table_->cellForRow(path);
        if (auto toggle = cell ? std::dynamic_pointer_cast<platform::Switch>(cell->accessoryView()) : nullptr) {
            // The state changes before the event is sent, because the switch's handler reads
            // isOn(). The row's callback thus runs just as for a click on the switch itself.
            toggle->setOn(!toggle->isOn(), true);
            toggle->sendActions(platform::ControlEvent::ValueChanged);
        }
        return;
    }
    // The action is optional. Reloading afterwards brings in what it changed, such as rows that
    // came or went or a dialog now due.
    if (row->action) row->action();
    reload();
}

bool SettingsFormViewController::keyPressed(const platform::KeyPress& press) {
    // wheel_ stays cached after its row has closed, so the row must also be found before Up and
    // Down are taken from the table.
    const bool wheelOpen = wheel_ && indexPathOfRow(wheelTitle_, true);
    if (wheelOpen && (press.key == platform::Key::Up || press.key == platform::Key::Down)) {
        wheel_->moveSelection(press.key == platform::Key::Up ? -1 : 1);
        return true;
    }
    return table_ && table_->keyPressed(press);
}

// --- what the form shows over itself

void SettingsFormViewController::showDialogs() {
    // Every reload comes through here, so a dialog already up must not be presented twice.
    // Returning leaves the form's flags untouched, and a later reload tries again.
    if (dialogShown_ || presentedViewController() || !isVisible()) return;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Turns a step of the form into a dialog's callback that holds the controller weakly.
    auto then = [weak](void (SettingsView::*step)()) {
        return [weak, step] {
            auto self = std::static_pointer_cast<SettingsFormViewController>(weak.lock());
            if (!self) return;
            // Cleared before reload, or showDialogs would return at once and a result alert raised
            // by confirmDeleteAll could not follow the confirmation.
            self->dialogShown_ = false;
            ((*self->form_).*step)();
            self->reload();
        };
    };
    std::shared_ptr<ViewController> dialog;
    // One dialog at a time: the confirmation goes before the result, and the result before the
    // credits.
    if (form_->showDeleteConfirmation()) {
        auto confirm = std::make_shared<platform::AlertController>(platform::localized("Delete All Photos/Videos?"), "");
        confirm->addAction({platform::localized("Delete All"), platform::AlertActionStyle::Destructive,
                            then(&SettingsView::confirmDeleteAll)});
        confirm->addAction({platform::localized("Cancel"), platform::AlertActionStyle::Cancel,
                            then(&SettingsView::cancelDeleteAll)});
        dialog = confirm;
    } else if (form_->showResultAlert()) {
        // The result's texts are shown as they are.
        auto result = std::make_shared<platform::AlertController>(form_->alertTitle(), form_->alertMessage());
        result->addAction({platform::localized("OK"), platform::AlertActionStyle::Cancel,
                           then(&SettingsView::closeResultAlert)});
        dialog = result;
    } else if (form_->isShowingCredits()) {
        // CreditsView runs this callback once it has disappeared, so dialogShown_ stays set until
        // the sheet is gone.
        dialog = std::make_shared<CreditsView>(then(&SettingsView::closeCredits));
    }
    if (!dialog) return;
    // Alerts leave the form visible around them; the credits keep their own presentation style.
    if (!std::dynamic_pointer_cast<CreditsView>(dialog))
        dialog->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    // Set before presenting, so that a reload during the presentation does not start a second one.
    dialogShown_ = true;
    presentViewController(dialog, true);
}
