/*
 * Builds the settings form as a fresh list of sections and rows from the form's fields and the
 * user defaults. Each row carries closures that write a default, change the source handler, ask
 * the host for a screen or set a field. None of them redraws, so whoever runs one must call
 * `sections()` again to see the effect. The source handler has the last word on sources: after a
 * change the form reads back what it holds. The host is held weakly, and requests to it are
 * dropped once it is gone.
 */
#include "library/settings/SettingsView.h"

#include <array>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "library/settings/ConfiguredPage.h"
#include "library/settings/SettingsHost.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RatingPrompt.h"

namespace {

// Timer lengths in seconds, in wheel order: a wheel index is translated through this table, so
// index 3 stores 10, not 3.
constexpr std::array settingValues{0, 2, 5, 10, 15, 30};
// The position is the setting itself, passed to and from the host as a number, so reordering these
// texts would change what a stored choice means.
constexpr std::array aspectRatios{"Match screen", "Match source", "Square", "4:3", "16:9", "4x6", "5x7", "8x10"};
// The position is the source handler's number for the audio source. "Video" must stay last: the
// wheel offers only the first `audioSourceCount_` entries and drops it by cutting the list short.
constexpr std::array audioSources{"Microphone", "None", "Music", "Video"};
constexpr int musicSource = 2;

// An index outside the table gives an empty text. The sign is tested before the cast, which would
// turn -1 into a huge unsigned number.
std::string localizedChoice(const char* const* texts, std::size_t count, int index) {
    return index >= 0 && std::size_t(index) < count ? platform::localized(texts[index]) : std::string();
}

std::vector<std::string> localizedList(const char* const* texts, std::size_t count) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(platform::localized(texts[i]));
    return list;
}

SettingsRow button(const char* text, std::function<void()> action) {
    SettingsRow row;
    row.text = platform::localized(text);
    row.action = std::move(action);
    return row;
}

} // namespace

// If the host is already gone the aspect ratio stays at 0, "Match screen".
SettingsView::SettingsView(std::weak_ptr<SettingsHost> host) : host_(std::move(host)) {
    auto handler = SourceHandler::theHandler();
    auto source = handler->mainSource();
    audioSource_ = handler->audioSource();
    // The fourth entry, "Video", is offered only when the main source is a video.
    audioSourceCount_ = source && source->isVideo() ? 4 : 3;
    selectedVideoSource_ = cameraRowForMainSource();
    if (auto host = host_.lock()) aspectRatioSetting_ = host->aspectRatioSetting();
}

int SettingsView::cameraRowForMainSource() {
    // Without a main source the camera is what the main screen starts again.
    auto source = SourceHandler::theHandler()->mainSource();
    return !source || source->isCamera() ? 0 : 1;
}

// The number is put in by hand, so a translation may place "%d" anywhere: 5 with "%d Seconds"
// gives "5 Seconds". A translation without "%d" still shows the number, in front of the text.
std::string SettingsView::timerValueText(int seconds) {
    if (seconds == 0) return platform::localized("Off");
    std::string format = platform::localized("%d Seconds");
    const auto at = format.find("%d");
    if (at == std::string::npos) return std::to_string(seconds) + " " + format;
    return format.replace(at, 2, std::to_string(seconds));
}

// One field names the open wheel, so at most one is open: a click on its own row closes it, a
// click on another row switches to that one.
void SettingsView::togglePicker(PickerType kind) { activePicker_ = activePicker_ == kind ? PickerType::none : kind; }

// The mark moves before the source does. For the camera that is final; for the library it is
// provisional until the picker closes.
void SettingsView::selectVideoSource(int row) {
    selectedVideoSource_ = row;
    auto handler = SourceHandler::theHandler();
    if (row == 0) {
        handler->useCamera();
        // Read back so that the Soundtrack row agrees with the handler after the switch to the
        // camera.
        audioSource_ = handler->audioSource();
        return;
    }
    auto host = host_.lock();
    if (!host) return;
    // A cancelled pick leaves the source as it was: the mark goes back to it.
    host->pickImage([weak = weak_from_this()] {
        // Runs after a pick and a cancel alike. The row is worked out from the handler's main
        // source, so cancelling over the live camera gives 0 again. The weak pointer lets the form
        // go while the picker is still up.
        if (auto self = weak.lock()) self->selectedVideoSource_ = cameraRowForMainSource();
    });
}

// Expects `audioSource_` to hold the new choice already; the wheel's closure sets it just before
// the call.
void SettingsView::audioSourceChanged() {
    auto handler = SourceHandler::theHandler();
    const int chosen = audioSource_;
    handler->setAudioSource(chosen);
    handler->setAudioFilter(0);
    // The row shows what the handler holds: "None" when the microphone was refused.
    audioSource_ = handler->audioSource();
    // Asking for the microphone (0) and finding "None" (1) is how a refusal shows. Choosing "None"
    // also ends at 1, but with `chosen` at 1, so it raises no alert.
    if (chosen == 0 && audioSource_ == 1) {
        if (auto host = host_.lock())
            host->presentAlert(platform::localized("Unable to record audio."),
                               platform::localized("This app has been denied access to your microphone.  Please check "
                                                   "your privacy settings."));
        return;
    }
    // Music without a stored song opens the song list at once; a song stored earlier is kept and
    // nothing opens.
    if (audioSource_ == musicSource && handler->musicURL().empty()) pickMusic();
}

void SettingsView::pickMusic() {
    if (auto host = host_.lock()) host->pickMusic();
}

// Closes the question before deleting, then fills in the result texts and raises the result alert
// whether the deletion worked or failed.
void SettingsView::confirmDeleteAll() {
    showDeleteConfirmation_ = false;
    if (PhotoAlbum::thePhotoAlbum()->deleteAll()) {
        alertTitle_ = "Success";
        alertMessage_ = "All photos/videos deleted.";
    } else {
        alertTitle_ = "Failed";
        alertMessage_ = "Error when deleting all photos/videos.";
    }
    showResultAlert_ = true;
}

void SettingsView::disappeared() { platform::NotificationCenter::defaultCenter().post(dismissedNotification); }

// --- the rows

SettingsRow SettingsView::valueRow(const char* text, std::string value, PickerType kind) {
    SettingsRow row;
    row.kind = SettingsRow::Kind::Value;
    row.text = platform::localized(text);
    row.value = std::move(value);
    row.action = [this, kind] { togglePicker(kind); };
    return row;
}

// `!= inverted` flips the value only for inverted keys, in both directions. "Copy to Photo
// Library" uses "dontCopyToCameraRoll": a stored false shows as on (false != true), and switching
// it off writes true (false != true).
SettingsRow SettingsView::toggle(const char* text, const char* key, bool inverted) {
    SettingsRow row;
    row.kind = SettingsRow::Kind::Toggle;
    row.text = platform::localized(text);
    row.key = key;
    row.inverted = inverted;
    row.on = platform::UserDefaults::standard().boolForKey(key) != inverted;
    // The key is copied into the closure, which may run long after this call. It captures no form,
    // which is why this method can be static.
    row.toggled = [key = std::string(key), inverted](bool on) {
        platform::UserDefaults::standard().setBool(key, on != inverted);
    };
    return row;
}

SettingsSection SettingsView::videoSourceSection() {
    SettingsSection section{platform::localized("Video Source"), {}, {}};
    const char* texts[] = {"Live Camera", "Image/Video From Library"};
    for (int i = 0; i < 2; ++i) {
        SettingsRow row;
        row.kind = SettingsRow::Kind::Choice;
        row.text = platform::localized(texts[i]);
        row.on = selectedVideoSource_ == i;
        row.action = [this, i] { selectVideoSource(i); };
        section.rows.push_back(std::move(row));
    }
    return section;
}

// An open wheel is inserted directly below the value row that opened it, so the number of rows in
// this section changes with `activePicker_` and with the audio source.
SettingsSection SettingsView::pickerRows() {
    SettingsSection section;
    auto& rows = section.rows;
    auto wheel = [](const char* title, std::vector<std::string> choices, int selected, std::function<void(int)> chosen) {
        SettingsRow row;
        row.kind = SettingsRow::Kind::Wheel;
        row.text = platform::localized(title);
        row.choices = std::move(choices);
        row.selected = selected;
        row.chosen = std::move(chosen);
        return row;
    };

    // Read from the defaults on every build instead of being kept in a field, so a wheel choice
    // shows at the next build.
    const int timer = int(platform::UserDefaults::standard().integerForKey("selfTimerDuration"));
    rows.push_back(valueRow("Timer", timerValueText(timer), PickerType::timer));
    if (activePicker_ == PickerType::timer) {
        std::vector<std::string> choices;
        // Stays -1 when the stored duration is not in the table: with 7 stored, the row says "7
        // Seconds" and the wheel has no selected entry.
        int selected = -1;
        for (std::size_t i = 0; i < settingValues.size(); ++i) {
            choices.push_back(timerValueText(settingValues[i]));
            if (settingValues[i] == timer) selected = int(i);
        }
        rows.push_back(wheel("Timer Duration", std::move(choices), selected, [](int index) {
            if (index >= 0 && std::size_t(index) < settingValues.size())
                platform::UserDefaults::standard().setInteger("selfTimerDuration", settingValues[std::size_t(index)]);
        }));
    }

    rows.push_back(valueRow("Aspect Ratio", localizedChoice(aspectRatios.data(), aspectRatios.size(), aspectRatioSetting_),
                            PickerType::aspectRatio));
    if (activePicker_ == PickerType::aspectRatio)
        rows.push_back(wheel("Aspect Ratio", localizedList(aspectRatios.data(), aspectRatios.size()), aspectRatioSetting_,
                             [this](int index) {
                                 // Besides bad indexes this drops a repeat of the current choice,
                                 // so the host hears only of real changes.
                                 if (index < 0 || std::size_t(index) >= aspectRatios.size() ||
                                     index == aspectRatioSetting_)
                                     return;
                                 aspectRatioSetting_ = index;
                                 if (auto host = host_.lock()) host->aspectRatioChosen(index);
                             }));

    rows.push_back(valueRow("Soundtrack", localizedChoice(audioSources.data(), audioSources.size(), audioSource_),
                            PickerType::audioSource));
    // With a count of 3 the list ends at "Music"; with 4 it includes "Video".
    if (activePicker_ == PickerType::audioSource)
        rows.push_back(wheel("Audio Source", localizedList(audioSources.data(), std::size_t(audioSourceCount_)),
                             audioSource_, [this](int index) {
                                 // Ignoring the current choice matters here:
                                 // `audioSourceChanged()` would reset the audio filter and could
                                 // open the song list again.
                                 if (index < 0 || index >= audioSourceCount_ || index == audioSource_) return;
                                 audioSource_ = index;
                                 audioSourceChanged();
                             }));
    // These two rows exist only while the handler's source is music, so they appear or vanish at
    // the build after a change.
    if (audioSource_ == musicSource) {
        rows.push_back(button("Pick Music", [this] { pickMusic(); }));
        rows.push_back(button("Music Position", [this] {
            if (auto host = host_.lock()) host->presentMusicPlayer();
        }));
    }
    return section;
}

// The order here is the order on screen. Braced sections list header, footer, then rows; an empty
// pair leaves a group without either text.
std::vector<SettingsSection> SettingsView::sections() {
    std::vector<SettingsSection> sections;
    sections.push_back(videoSourceSection());
    sections.push_back({{}, {}, {button("Add More Images", [this] {
                                if (auto host = host_.lock()) host->presentMoreImages();
                            })}});
    sections.push_back(pickerRows());
    sections.push_back({{}, {}, {button("Rate This App", [] { platform::RatingPrompt::shared().showPrompt(); }),
                                 button("Vantor on Facebook", [] { openConfiguredPage(socialPageKey); })}});
    // The delete button only raises a flag; nothing is deleted until `confirmDeleteAll()` runs.
    sections.push_back({{}, {}, {toggle("Copy to Photo Library", "dontCopyToCameraRoll", true),
                                 button("Delete All Photos/Videos", [this] { showDeleteConfirmation_ = true; }),
                                 toggle("3x3 Effects Grid", "oldEffectsGrid", false),
                                 toggle("Logo on Pictures", "logoOnPictures", false),
                                 toggle("Logo on Videos", "logoOnVideos", false)}});
    sections.push_back({platform::localized("Recording Options"),
                        platform::localized("The Fast Switch Menu allows you to quickly select effects during "
                                            "recording. HD Video may be slow or unsupported for some effects."),
                        {toggle("Fast Switch Menu", "videoFastSwitch", false)}});
    // Both keys are stored in the negative, so a stored false shows the switch as on.
    sections.push_back({platform::localized("Recording From Videos"),
                        platform::localized("These options restart the video when recording starts, and stop "
                                            "recording when the video ends."),
                        {toggle("Sync Start", "noVideoSyncStart", true), toggle("Sync Stop", "noVideoSyncStop", true)}});
    sections.push_back({{}, {}, {button("Credits", [this] { isShowingCredits_ = true; })}});
    return sections;
}
