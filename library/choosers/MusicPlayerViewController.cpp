/*
 * Keeps an audio player and a position slider in step in both directions. On loading, the stored
 * position is read, updateControls opens the song and seeks there, and a repeating timer then
 * copies the player's time to the slider and the labels. Moving the slider goes the other way and
 * seeks the player, while sliderTracking_ holds the timer's updates off so that they do not pull
 * the knob back. Done writes the slider's value to the source handler, and closing runs cleanup,
 * which stops the sound, the timer and the end event.
 */
#include "library/choosers/MusicPlayerViewController.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "capture/sources/SourceHandler.h"
#include "platform/foundation/Localization.h"
#include "platform/media/av/AudioPlayer.h"
#include "platform/runloop/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"

namespace {

// Guards playerFactory, which setPlayerFactory replaces and openPlayer reads.
std::mutex factoryMutex;
MusicPlayerViewController::PlayerFactory playerFactory;

std::unique_ptr<platform::AudioPlayer> openPlayer(const std::filesystem::path& song) {
    MusicPlayerViewController::PlayerFactory factory;
    {
        // The factory is copied under the lock and called after its release, so a factory may
        // itself call setPlayerFactory without a deadlock. Its answer is final: a nullptr from it
        // does not fall back to the platform's player.
        std::lock_guard lock(factoryMutex);
        factory = playerFactory;
    }
    if (factory) return factory(song);
    std::string error;
    auto player = platform::AudioPlayer::open(song.string(), error);
    if (!player) std::fprintf(stderr, "MusicPlayerViewController: %s\n", error.c_str());
    return player;
}

// Minutes are not carried into hours, and two digits are only the least width: 3725 gives 62:05
// and 6000 gives 100:00.
std::string minutesAndSeconds(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace

void MusicPlayerViewController::setPlayerFactory(PlayerFactory factory) {
    std::lock_guard lock(factoryMutex);
    playerFactory = std::move(factory);
}

MusicPlayerViewController::MusicPlayerViewController() = default;

MusicPlayerViewController::~MusicPlayerViewController() {
    if (sliderTimer_) sliderTimer_->invalidate();
    if (player_) player_->setEndHandler(nullptr);
}

void MusicPlayerViewController::viewDidLoad() {
    // Read once per loading: later runs of updateControls, as from setItem, start at this same
    // position.
    startTime_ = SourceHandler::theHandler()->musicPosition();
    updateControls();
}

void MusicPlayerViewController::updateControls() {
    // Cleanup needs the old player, to pause it and take back its end handler, so it comes before
    // the reset. With no song, or one that does not open, player_ then stays null and no timer
    // runs.
    cleanup();
    auto handler = SourceHandler::theHandler();
    if (outlets_.lblTitle) outlets_.lblTitle->setText(handler->musicName());
    player_.reset();
    const std::filesystem::path song = handler->musicURL();
    if (song.empty()) return;
    player_ = openPlayer(song);
    if (!player_) return;
    outlets_.slider->setMinimumValue(0);
    outlets_.slider->setValue(0);
    if (startTime_.isValid()) player_->seek(startTime_.seconds());
    // Shows the start position at once instead of one timer interval later.
    updateSlider();
    // Weak, because the controller owns the timer and the player: a strong pointer in their
    // callbacks would keep it alive through a cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<MusicPlayerViewController>(weak.lock()); };
    sliderTimer_ = platform::Timer::scheduled(updateInterval, true, [self] {
        if (auto controller = self()) controller->updateSlider();
    });
    player_->setEndHandler([self] {
        if (auto controller = self()) controller->playerItemDidReachEnd();
    });
}

// Zero stands for no player and for a length that is NaN, infinite or not positive, so callers
// need only test for above zero.
double MusicPlayerViewController::knownDuration() const {
    const double duration = player_ ? player_->duration() : 0;
    return std::isfinite(duration) && duration > 0 ? duration : 0;
}

void MusicPlayerViewController::showTimes(int elapsed, int remaining) {
    outlets_.lblPosition->setText(minutesAndSeconds(elapsed));
    outlets_.lblRemaining->setText(minutesAndSeconds(std::max(0, remaining)));
}

void MusicPlayerViewController::updateSlider() {
    if (sliderTracking_ || !outlets_.slider) return;
    const int elapsed = player_ ? int(std::trunc(player_->currentTime())) : 0;
    const double duration = knownDuration();
    // With a length of 185.4 seconds and the player at 62.9, elapsed is 62 and remaining 123,
    // shown as 01:02 and 02:03. With an unknown length this is minus the elapsed time, which
    // showTimes raises to 0.
    const int remaining = int(std::trunc(duration - elapsed));
    // The maximum goes first, so that the value set below meets the range it belongs to.
    outlets_.slider->setMaximumValue(duration > 0 ? float(duration) : unknownDurationMaximum);
    showTimes(elapsed, remaining);
    outlets_.slider->setValue(float(elapsed));
}

std::optional<platform::MediaTime> MusicPlayerViewController::sliderPosition() const {
    if (!outlets_.slider || knownDuration() <= 0) return std::nullopt;
    // The slider is read, not the player. A knob dragged to 12.5 gives 551250 samples, but the
    // timer writes whole seconds, so with playback at 62.9 the result is 62 seconds, or 2734200
    // samples.
    const double value = std::max(0.0, double(outlets_.slider->value()));
    return platform::MediaTime::make(std::int64_t(value * positionTimescale), positionTimescale);
}

void MusicPlayerViewController::actionChangeSlider() {
    // Before the song's length is known there is nothing to seek in.
    auto position = sliderPosition();
    if (!player_ || !position) return;
    player_->seek(position->seconds());
    // The timer's updates are off during a drag, so the labels are set here. The integer division
    // drops the fraction: 551250 / 44100 is 12.
    const int elapsed = int(position->value / position->timescale);
    showTimes(elapsed, int(std::trunc(knownDuration())) - elapsed);
}

void MusicPlayerViewController::actionPlayOrPause() { setPlaying(!playing_); }

void MusicPlayerViewController::setPlaying(bool playing) {
    playing_ = playing;
    if (outlets_.btnPlay) outlets_.btnPlay->setSelected(playing);
    if (!player_) return;
    if (playing) player_->play();
    else player_->pause();
}

void MusicPlayerViewController::setItem(platform::MediaItem item) {
    // The item is only kept for item(). The song itself still comes from the source handler, which
    // must hold the new one before this call.
    item_ = std::move(item);
    updateControls();
}

void MusicPlayerViewController::playerItemDidReachEnd() {
    // playing_ does not follow the player by itself, so the end has to be recorded through
    // setPlaying. The next play starts at the song's beginning, not at startTime_.
    if (player_) player_->seek(0);
    setPlaying(false);
}

void MusicPlayerViewController::cleanup() {
    // Can run several times in a row, as when close() is followed by viewDidDisappear: the timer
    // is null by then and the rest just repeats. The player itself is kept, paused.
    setPlaying(false);
    if (sliderTimer_) sliderTimer_->invalidate();
    sliderTimer_.reset();
    if (player_) player_->setEndHandler(nullptr);
}

void MusicPlayerViewController::actionDone() {
    // Without a song or its length the stored position stays: a time without timescale would
    // read as a start for the movie writer.
    if (auto position = sliderPosition()) SourceHandler::theHandler()->setMusicPosition(*position);
    close();
}

void MusicPlayerViewController::actionCancel() { close(); }

void MusicPlayerViewController::close() {
    // Runs before the dismissal, so that the sound stops at once and not after the animation.
    cleanup();
    if (presentingViewController()) dismissViewController(true);
}

// Covers dismissals that do not come through close().
void MusicPlayerViewController::viewDidDisappear(bool) { cleanup(); }

void MusicPlayerViewController::stepSlider(float seconds) {
    if (!outlets_.slider) return;
    // Follows the order of a real drag, and the new value must be set before actionChangeSlider
    // reads it. While the length is unknown the knob moves but nothing is sought.
    sliderTrackingStarted();
    outlets_.slider->setValue(outlets_.slider->value() + seconds);
    actionChangeSlider();
    sliderTrackingStopped();
}

bool MusicPlayerViewController::keyPressed(const platform::KeyPress& press) {
    // The arrows come before the test for repeats, so holding one keeps stepping.
    switch (press.key) {
    case platform::Key::Left: stepSlider(-1); return true;
    case platform::Key::Right: stepSlider(1); return true;
    default: break;
    }
    // A held Space must not flip playback back and forth, so repeats of named keys are swallowed
    // without acting.
    if (press.repeat) return press.key != platform::Key::Other;
    switch (press.key) {
    case platform::Key::Space: actionPlayOrPause(); return true;
    case platform::Key::Return: actionDone(); return true;
    case platform::Key::Escape: actionCancel(); return true;
    default: return false;
    }
}

// --- the layout

void MusicPlayerViewController::loadView() {
    using platform::Autoresizing;
    using platform::Rect;
    const Rect screen = platform::Screen::main().bounds();
    const float w = screen.width(), h = screen.height();
    auto view = std::make_shared<platform::View>(screen);
    view->setAutoresizingMask(Autoresizing::FlexibleSize);
    view->setBackgroundColor(platform::Color::grey(0.12f));

    auto label = [&](Rect frame, platform::TextAlignment alignment, float size) {
        auto made = std::make_shared<platform::Label>(frame);
        made->setTextColor(platform::Color::white());
        made->setTextAlignment(alignment);
        made->setFont("Helvetica Neue", size);
        made->setAdjustsFontSizeToFitWidth(true);
        made->setMinimumScaleFactor(0.5f);
        view->addSubview(made);
        return made;
    };
    outlets_.lblTitle = label(Rect::make(20, h / 2 - 110, w - 40, 40), platform::TextAlignment::Center, 24);
    outlets_.lblTitle->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleMargins);
    outlets_.slider = std::make_shared<platform::Slider>(Rect::make(40, h / 2 - 40, w - 80, 40));
    outlets_.slider->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleMargins);
    view->addSubview(outlets_.slider);
    outlets_.lblPosition = label(Rect::make(40, h / 2 + 4, 120, 24), platform::TextAlignment::Left, 17);
    outlets_.lblPosition->setAutoresizingMask(Autoresizing::FlexibleRightMargin | Autoresizing::FlexibleTopMargin |
                                              Autoresizing::FlexibleBottomMargin);
    // Ends where the slider ends: at a width of 1024 the label spans 864 to 984 and the slider 40
    // to 984.
    outlets_.lblRemaining = label(Rect::make(w - 160, h / 2 + 4, 120, 24), platform::TextAlignment::Right, 17);
    outlets_.lblRemaining->setAutoresizingMask(Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleTopMargin |
                                               Autoresizing::FlexibleBottomMargin);
    // These stay on screen when no song opens, since updateControls then returns before it sets
    // any times.
    outlets_.lblPosition->setText(minutesAndSeconds(0));
    outlets_.lblRemaining->setText(minutesAndSeconds(0));

    outlets_.btnPlay = std::make_shared<platform::Button>(platform::ButtonType::Custom,
                                                          Rect::make(w / 2 - 36, h / 2 + 44, 72, 72));
    // Both pictures are set once; setPlaying swaps them through the selected state alone.
    outlets_.btnPlay->setImage(platform::UIImage::named("playbutton.png"));
    outlets_.btnPlay->setImage(platform::UIImage::named("pause.png"), platform::ControlState::Selected);
    outlets_.btnPlay->setAutoresizingMask(Autoresizing::FlexibleMargins);
    view->addSubview(outlets_.btnPlay);

    auto barButton = [&](const char* text, Rect frame, unsigned margin) {
        auto made = std::make_shared<platform::Button>(platform::ButtonType::System, frame);
        made->setTitle(platform::localized(text));
        made->setTitleFont("", 20);
        made->setAutoresizingMask(margin | Autoresizing::FlexibleBottomMargin);
        view->addSubview(made);
        return made;
    };
    outlets_.btnCancel = barButton("Cancel", Rect::make(12, 12, 100, 44), Autoresizing::FlexibleRightMargin);
    outlets_.btnDone = barButton("Done", Rect::make(w - 112, 12, 100, 44), Autoresizing::FlexibleLeftMargin);
    setView(view);
    // Comes after the controls are made, because connecting dereferences each of them.
    connectActions();
}

void MusicPlayerViewController::connectActions() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The controls belong to the controller, so their actions hold it weakly. Locking keeps it
    // alive while an action runs, even one that dismisses it.
    auto on = [weak](const std::shared_ptr<platform::Control>& control, unsigned events,
                     void (MusicPlayerViewController::*action)()) {
        control->addAction(
            [weak, action](platform::Control&) {
                if (auto self = std::static_pointer_cast<MusicPlayerViewController>(weak.lock())) ((*self).*action)();
            },
            events);
    };
    using platform::ControlEvent;
    on(outlets_.btnPlay, ControlEvent::TouchUpInside, &MusicPlayerViewController::actionPlayOrPause);
    on(outlets_.btnDone, ControlEvent::TouchUpInside, &MusicPlayerViewController::actionDone);
    on(outlets_.btnCancel, ControlEvent::TouchUpInside, &MusicPlayerViewController::actionCancel);
    on(outlets_.slider, ControlEvent::ValueChanged, &MusicPlayerViewController::actionChangeSlider);
    on(outlets_.slider, ControlEvent::TrackingDidBegin, &MusicPlayerViewController::sliderTrackingStarted);
    on(outlets_.slider, ControlEvent::TrackingDidEnd, &MusicPlayerViewController::sliderTrackingStopped);
}
