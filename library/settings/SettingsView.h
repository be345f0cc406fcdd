#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/settings/PickerType.h"
#include "library/settings/SettingsRow.h"

class SettingsHost;

// The settings form: user settings kept in the standard user defaults (written at each change,
// read by the main screen when the form closes) and live state of the source handler and the main
// screen (changed at once). The form is a model of sections and rows; its views draw `sections()`
// and run the rows' actions, which refer to the form: it is held by a shared_ptr and outlives them.
// Everything runs on the main thread.
class SettingsView : public std::enable_shared_from_this<SettingsView> {
public:
    static constexpr const char* dismissedNotification = "settingsViewDismissed";

    // Reads its start values from the source handler and the host.
    explicit SettingsView(std::weak_ptr<SettingsHost> host);

    // The form's content as it stands now, top to bottom.
    std::vector<SettingsSection> sections();

    // "Off" for 0, else "%d Seconds".
    static std::string timerValueText(int seconds);
    void togglePicker(PickerType kind);
    // 0 the live camera, 1 a picture or movie from the photo library.
    void selectVideoSource(int row);
    // Hands the wheel's sound source to the source handler and shows what it holds.
    void audioSourceChanged();
    void pickMusic();

    // The delete-all confirmation's "Delete All" and "Cancel", and the result alert's "OK".
    void confirmDeleteAll();
    void cancelDeleteAll() { showDeleteConfirmation_ = false; }
    void closeResultAlert() { showResultAlert_ = false; }
    void closeCredits() { isShowingCredits_ = false; }
    // The form has left the screen.
    void disappeared();

    PickerType activePicker() const { return activePicker_; }
    int audioSource() const { return audioSource_; }
    int audioSourceCount() const { return audioSourceCount_; }
    int selectedVideoSource() const { return selectedVideoSource_; }
    int aspectRatioSetting() const { return aspectRatioSetting_; }
    bool isShowingCredits() const { return isShowingCredits_; }
    bool showDeleteConfirmation() const { return showDeleteConfirmation_; }
    bool showResultAlert() const { return showResultAlert_; }
    const std::string& alertTitle() const { return alertTitle_; }
    const std::string& alertMessage() const { return alertMessage_; }

private:
    SettingsSection videoSourceSection();
    SettingsSection pickerRows();
    SettingsRow valueRow(const char* text, std::string value, PickerType kind);
    static SettingsRow toggle(const char* text, const char* key, bool inverted);
    static int cameraRowForMainSource();

    std::weak_ptr<SettingsHost> host_;
    int audioSource_ = 0;
    int audioSourceCount_ = 3;
    int selectedVideoSource_ = 0;
    int aspectRatioSetting_ = 0;
    PickerType activePicker_ = PickerType::none;
    bool isShowingCredits_ = false;
    bool showDeleteConfirmation_ = false;
    bool showResultAlert_ = false;
    std::string alertTitle_;
    std::string alertMessage_;
};
