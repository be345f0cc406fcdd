#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/MediaTime.h"
#include "platform/media/MusicLibrary.h"
#include "platform/ui/ViewController.h"

namespace platform {
class AudioPlayer;
class Button;
class Label;
class Slider;
class Timer;
}

// Chooses where in the chosen song a recording's soundtrack starts: plays the source handler's song
// from its stored position, paused at first, with a position slider in seconds, the elapsed and
// remaining times and a play/pause button. Done stores the slider's position; Cancel and every
// other way of closing keep the stored one. Main thread only.
class MusicPlayerViewController : public platform::ViewController {
public:
    static constexpr double updateInterval = 0.05;
    // The slider's end while the song's length is not known.
    static constexpr float unknownDurationMaximum = 60;
    // Positions are stored in samples of the player's rate.
    static constexpr std::int32_t positionTimescale = 44100;

    struct Outlets {
        std::shared_ptr<platform::Label> lblTitle;
        std::shared_ptr<platform::Slider> slider;
        std::shared_ptr<platform::Label> lblPosition;
        std::shared_ptr<platform::Label> lblRemaining;
        std::shared_ptr<platform::Button> btnPlay;
        std::shared_ptr<platform::Button> btnDone;
        std::shared_ptr<platform::Button> btnCancel;
    };

    // Makes the player of a song (tests make a silent one); nullptr when it does not open.
    using PlayerFactory = std::function<std::unique_ptr<platform::AudioPlayer>(const std::filesystem::path&)>;
    static void setPlayerFactory(PlayerFactory factory);

    MusicPlayerViewController();
    ~MusicPlayerViewController() override;

    // (Re)starts the player for the handler's song at the start position.
    void updateControls();
    // The periodic update of the slider and the labels; nothing while the slider is dragged.
    void updateSlider();
    // Pauses, ends the timer and the end event.
    void cleanup();

    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    void setItem(platform::MediaItem item);
    const std::optional<platform::MediaItem>& item() const { return item_; }

    void actionPlayOrPause();
    void actionChangeSlider();
    void sliderTrackingStarted() { sliderTracking_ = true; }
    void sliderTrackingStopped() { sliderTracking_ = false; }
    void actionDone();
    void actionCancel();
    void playerItemDidReachEnd();

    const Outlets& outlets() const { return outlets_; }
    platform::MediaTime startTime() const { return startTime_; }
    platform::AudioPlayer* player() const { return player_.get(); }
    bool isUpdating() const { return sliderTimer_ != nullptr; }

    // Space plays or pauses, Left and Right move the slider a second as a drag would, Return is
    // Done, Escape Cancel.
    bool keyPressed(const platform::KeyPress& press) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    // The slider's value on the song's timescale; none while the song's length is unknown.
    std::optional<platform::MediaTime> sliderPosition() const;
    double knownDuration() const;
    void showTimes(int elapsed, int remaining);
    void stepSlider(float seconds);
    void close();
    void connectActions();

    Outlets outlets_;
    platform::MediaTime startTime_;
    bool sliderTracking_ = false;
    bool playing_ = false;
    std::optional<platform::MediaItem> item_;
    std::unique_ptr<platform::AudioPlayer> player_;
    std::shared_ptr<platform::Timer> sliderTimer_;
};
