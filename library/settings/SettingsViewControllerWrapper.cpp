/*
 * Shows the settings form inside a navigation controller and carries out what the form asks of its
 * host. The form calls back through a weak host pointer, and requests for alerts, music screens
 * and More Images end in `present()`, which allows one screen at a time. Picked songs go straight
 * to the source handler, aspect-ratio choices to the main screen. Callbacks that may outlast the
 * settings hold them weakly. The form learns of the closing from `viewDidDisappear()`, not from
 * `done()`.
 */
#include "library/settings/SettingsViewControllerWrapper.h"

#include "capture/sources/SourceHandler.h"
#include "library/MainScreenCalls.h"
#include "library/choosers/MusicPlayerViewController.h"
#include "library/settings/SettingsFormViewController.h"
#include "library/settings/SettingsScreens.h"
#include "library/settings/SettingsView.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

SettingsViewControllerWrapper::SettingsViewControllerWrapper() { setTitle(platform::localized("Settings")); }

SettingsViewControllerWrapper::~SettingsViewControllerWrapper() = default;

void SettingsViewControllerWrapper::loadView() {
    auto view = std::make_shared<platform::View>(platform::Screen::main().bounds());
    view->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    view->setBackgroundColor(platform::Color::grey(0.95f));
    setView(view);
}

// Creates the form and its screen, so `form_`, `formScreen_` and `navigation_` are null until the
// view has loaded.
void SettingsViewControllerWrapper::viewDidLoad() {
    // The cast goes sideways from the view controller base to the host base, and needs this object
    // to be owned by a shared_ptr. The form keeps the result weakly, so the two do not own each
    // other.
    form_ = std::make_shared<SettingsView>(std::dynamic_pointer_cast<SettingsHost>(shared_from_this()));
    formScreen_ = std::make_shared<SettingsFormViewController>(form_);
    std::weak_ptr<ViewController> weak = weak_from_this();
    platform::NavigationItem item;
    item.title = platform::localized("Settings");
    // The button belongs to the form screen, which this object owns; a strong capture would form a
    // cycle and keep both alive.
    item.rightBarButtonItem = platform::BarButtonItem::withTitle(platform::localized("Done"), [weak] {
        if (auto self = std::static_pointer_cast<SettingsViewControllerWrapper>(weak.lock())) self->done();
    });
    formScreen_->setNavigationItem(std::move(item));
    navigation_ = platform::NavigationController::withRoot(formScreen_);
    addChildViewController(navigation_);
    const auto& content = navigation_->view();
    content->setFrame(view()->bounds());
    content->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    view()->addSubview(content);
}

// `form_` is tested because it is null if the view never loaded.
void SettingsViewControllerWrapper::viewDidDisappear(bool) {
    // Covered by a screen of its own it only hides; gone from its presenter it has closed.
    if (!presentingViewController() && form_) form_->disappeared();
}

// Does nothing unless the settings are presented and not yet closing, so a second "Done", or
// Escape during the closing animation, does not dismiss twice.
void SettingsViewControllerWrapper::done() {
    // Also while an alert it showed ("Success") is still fading out.
    if (presentingViewController() && !isBeingDismissed()) dismissFromPresenter(true);
}

// The navigation controller and the form in it get the key first; only an Escape they leave unused
// closes the settings.
bool SettingsViewControllerWrapper::keyPressed(const platform::KeyPress& press) {
    if (navigation_ && navigation_->keyPressed(press)) return true;
    if (press.key != platform::Key::Escape) return false;
    // A held Escape is swallowed but closes nothing, so the press that closed something else does
    // not go on to close the settings too.
    if (!press.repeat) done();
    return true;
}

// A request made while another screen is up is dropped, not queued; callers that must be seen have
// to wait until that screen has gone. A null screen is ignored.
void SettingsViewControllerWrapper::present(std::shared_ptr<platform::ViewController> screen) {
    if (screen && !presentedViewController()) presentViewController(std::move(screen), true);
}

void SettingsViewControllerWrapper::presentAlert(const std::string& title, const std::string& message) {
    auto alert = std::make_shared<platform::AlertController>(title, message);
    alert->addAction({platform::localized("OK"), platform::AlertActionStyle::Default, {}});
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    present(alert);
}

void SettingsViewControllerWrapper::presentMoreImages() {
    if (auto make = SettingsScreens::installed().moreImages) present(make());
}

void SettingsViewControllerWrapper::presentMusicPlayer() { present(std::make_shared<MusicPlayerViewController>()); }

void SettingsViewControllerWrapper::pickImage(std::function<void()> closed) {
    auto pick = SettingsScreens::installed().pickImage;
    if (!pick) {
        // `closed` still has to run: the form has already moved its mark to the library row and
        // relies on this call to put it back.
        if (closed) closed();
        return;
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    pick(shared_from_this(), [weak, closed = std::move(closed)](bool picked) {
        // Runs before the reload below, because it corrects the form's mark and the reload then
        // reads the rows. It also runs when the settings themselves are gone.
        if (closed) closed();
        auto self = std::static_pointer_cast<SettingsViewControllerWrapper>(weak.lock());
        if (!self) return;
        // The new source shows on the main screen: the settings have done their part. Without one
        // the rows show the source as it still is (nothing may have covered them to refresh them).
        if (picked) self->done();
        else if (self->formScreen_) self->formScreen_->reload();
    });
}

void SettingsViewControllerWrapper::pickMusic() {
    auto picker = std::make_shared<platform::MediaPickerController>();
    picker->setDelegate(std::dynamic_pointer_cast<platform::MediaPickerControllerDelegate>(shared_from_this()));
    picker->setPrompt(platform::localized("Add songs to play"));
    // Keeps a reference to the picker as long as this screen lives or until the next song list
    // replaces it.
    mediaPicker_ = picker;
    present(picker);
}

int SettingsViewControllerWrapper::aspectRatioSetting() const { return MainScreenCalls::current()->aspectRatioSetting(); }

void SettingsViewControllerWrapper::aspectRatioChosen(int setting) { MainScreenCalls::current()->aspectRatioChosen(setting); }

void SettingsViewControllerWrapper::mediaPickerDidPickMediaItems(platform::MediaPickerController& picker,
                                                                 const std::vector<platform::MediaItem>& items) {
    // With several songs picked the last one counts: of three, the third. The pointer refers into
    // `items`, so it is used only within this call.
    const platform::MediaItem* item = items.empty() ? nullptr : &items.back();
    // An empty pick and a song without an asset URL take the same path to the alert, and leave the
    // handler untouched.
    if (item && item->assetURL) {
        auto handler = SourceHandler::theHandler();
        handler->setMusicURL(*item->assetURL);
        handler->setMusicName(item->title);
        // A new song starts at its beginning.
        handler->setMusicPosition(platform::MediaTime::make(0, 1));
        closeSongList(picker, {});
        return;
    }
    // The stored song stays; the alert follows once the song list has gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Showing the alert right away would lose it, since `present()` drops requests while the song
    // list is still up.
    closeSongList(picker, [weak] {
        if (auto self = std::static_pointer_cast<SettingsViewControllerWrapper>(weak.lock()))
            self->presentAlert(platform::localized("Can't use this song"),
                               platform::localized("This song cannot be used as a soundtrack."));
    });
}

// When the picker is no longer presented there is no dismissal to wait for, so `then` runs at once
// instead of being lost.
void SettingsViewControllerWrapper::closeSongList(platform::MediaPickerController& picker, std::function<void()> then) {
    if (picker.presentingViewController()) picker.dismissViewController(true, std::move(then));
    else if (then) then();
}

// The handler is not touched: the audio source and any stored song stay as they were.
void SettingsViewControllerWrapper::mediaPickerDidCancel(platform::MediaPickerController& picker) {
    closeSongList(picker, {});
}
