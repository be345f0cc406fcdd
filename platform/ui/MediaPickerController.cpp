/*
 * Builds a scrolling list of songs from a music library and turns clicks and the Escape key into
 * delegate calls. loadView copies the library's items into items_ and makes one row for each, so a
 * row's number is also its index in items_. A click on a row ends in pickItem, and the cancel
 * button and Escape end in cancel. The delegate is held weakly and locked for each report, so once
 * it is gone the report is simply dropped.
 */
#include "platform/ui/MediaPickerController.h"

#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace platform {

namespace {
constexpr float barHeight = 64;
} // namespace

MediaPickerController::MediaPickerController() = default;

MediaPickerController::MediaPickerController(MusicLibrary library) : library_(std::move(library)) {}

void MediaPickerController::pickItem(std::size_t index) {
    // items_ is empty until the view has loaded, so any index is turned away before then; with 3
    // songs, 0 to 2 pass.
    if (index >= items_.size()) return;
    const std::vector<MediaItem> picked{items_[index]};
    if (auto delegate = delegate_.lock()) delegate->mediaPickerDidPickMediaItems(*this, picked);
}

void MediaPickerController::cancel() {
    if (auto delegate = delegate_.lock()) delegate->mediaPickerDidCancel(*this);
}

bool MediaPickerController::keyPressed(const KeyPress& press) {
    if (press.key != Key::Escape) return false;
    // Repeats of a held key are consumed too but report nothing, so one press cancels once.
    if (!press.repeat) cancel();
    return true;
}

void MediaPickerController::loadView() {
    items_ = library_.items();
    const Rect screen = Screen::main().bounds();
    const float w = screen.width(), h = screen.height();
    auto view = std::make_shared<View>(screen);
    view->setAutoresizingMask(Autoresizing::FlexibleSize);
    view->setBackgroundColor(Color::white());

    // The button ends at 12 + 100 = 112; leaving 120 free on both sides clears it and keeps the
    // prompt centred.
    auto prompt = std::make_shared<Label>(Rect::make(120, 12, w - 240, 40), prompt_);
    prompt->setTextAlignment(TextAlignment::Center);
    prompt->setFont("", 18);
    prompt->setAdjustsFontSizeToFitWidth(true);
    prompt->setMinimumScaleFactor(0.5f);
    prompt->setAutoresizingMask(Autoresizing::FlexibleWidth);
    view->addSubview(prompt);
    auto cancelButton = std::make_shared<Button>(ButtonType::System, Rect::make(12, 12, 100, 40));
    cancelButton->setTitle(localized("Cancel"));
    cancelButton->setTitleFont("", 18);
    // The actions hold the controller weakly: it owns the view and so the buttons, and a strong
    // pointer would close a cycle that keeps them all alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MediaPickerController>(weak.lock()); };
    cancelButton->addAction([self](Control&) {
        if (auto picker = self()) picker->cancel();
    }, ControlEvent::TouchUpInside);
    view->addSubview(cancelButton);

    list_ = std::make_shared<ScrollView>(Rect::make(0, barHeight, w, h - barHeight));
    list_->setAutoresizingMask(Autoresizing::FlexibleSize);
    // With 10 songs the content is 520 high, and row 3 starts at 156.
    list_->setContentSize({w, rowHeight * float(items_.size())});
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const MediaItem& item = items_[i];
        auto row = std::make_shared<Button>(ButtonType::Custom, Rect::make(0, rowHeight * float(i), w, rowHeight));
        row->setTitle(item.artist.empty() ? item.title : item.title + "  —  " + item.artist);
        row->setTitleColor(Color::black());
        row->setTitleFont("", 17);
        row->setBorder(0.5f, Color::grey(0.85f));
        row->setAutoresizingMask(Autoresizing::FlexibleWidth);
        row->addAction([self, i](Control&) {
            if (auto picker = self()) picker->pickItem(i);
        }, ControlEvent::TouchUpInside);
        list_->addSubview(row);
    }
    if (items_.empty()) {
        auto none = std::make_shared<Label>(Rect::make(20, 20, w - 40, 30), localized("No songs in the Music folder"));
        none->setTextAlignment(TextAlignment::Center);
        none->setTextColor(Color::grey(0.4f));
        none->setAutoresizingMask(Autoresizing::FlexibleWidth);
        list_->addSubview(none);
    }
    view->addSubview(list_);
    setView(view);
}

} // namespace platform
