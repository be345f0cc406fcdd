#pragma once

#include <functional>
#include <string>

// What the settings form shows outside itself, and the main screen's aspect ratio, through the
// screen that hosts it.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    // An alert with one "OK" button; the texts are shown as they are.
    virtual void presentAlert(const std::string& title, const std::string& message) = 0;
    virtual void presentMoreImages() = 0;
    virtual void presentMusicPlayer() = 0;
    // The photo-library picker for one picture or movie; a pick makes it the main source and closes
    // the settings. `closed` runs when the picker has gone, picked or cancelled.
    virtual void pickImage(std::function<void()> closed) = 0;
    // The song list; a pick stores the song in the source handler.
    virtual void pickMusic() = 0;

    // The main screen's aspect-ratio setting (0 to 7); a choice takes effect there at once.
    virtual int aspectRatioSetting() const = 0;
    virtual void aspectRatioChosen(int setting) = 0;
};
