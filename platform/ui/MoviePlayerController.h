#pragma once

#include <memory>
#include <string>

#include "platform/media/av/AudioPlayer.h"
#include "platform/runloop/KeyInput.h"

namespace platform {

class Button;
class DisplayLink;
class ImageView;
class Label;
class MoviePlayback;
class Slider;
class UIImage;
class View;
struct Image;
class VideoFrame;

// A full-window movie player over a MoviePlayback: the picture fitted into the view, "Done" at the
// top, and along the bottom play/pause, the elapsed time, a position slider and the time left.
// The slider follows the movie except while the finger holds it; letting go seeks there.
// Playing to the end posts playbackDidFinishNotification and "Done" posts
// didExitFullscreenNotification, both with the player as sender. stop() (and every close) stops
// the picture and the sound and lets the movie go. Main thread.
class MoviePlayerController : public std::enable_shared_from_this<MoviePlayerController> {
public:
    static constexpr const char* playbackDidFinishNotification = "MoviePlayerPlaybackDidFinish";
    static constexpr const char* didExitFullscreenNotification = "MoviePlayerDidExitFullscreen";
    static constexpr double keySeekSeconds = 5;
    static constexpr float barHeight = 44;

    // Tests play silently on the platform Clock.
    explicit MoviePlayerController(AudioPlayer::Output output = AudioPlayer::Output::Device);
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    // Made on first use: the caller puts it where the movie shows (hidden until then).
    const std::shared_ptr<View>& view();

    // Opens the movie (the first picture shows at once); false with `error` when it cannot be
    // played, leaving nothing open.
    bool setContentURL(const std::string& path, std::string& error);
    void play();
    void pause();
    void togglePlayPause();
    // Moves by `seconds` from the present position (kept within the movie).
    void seekBy(double seconds);
    // Stops the picture and the sound and lets the movie go.
    void stop();
    // The Done button: stops and posts didExitFullscreenNotification.
    void done();
    // Space plays or pauses, Left and Right seek 5 s, Escape is Done: as the buttons would.
    bool keyPressed(const KeyPress& press);

    bool isPlaying() const;
    bool hasMovie() const { return playback_ != nullptr; }
    const MoviePlayback* playback() const { return playback_.get(); }
    // What the check and the tool read: "playing|paused|stopped SHOWN DROPPED".
    std::string stateLine() const;

    // Refresh: shows the frame that is due and moves the slider and the times (the display link
    // calls it; tests may call it after driving the clock).
    void refresh();

    // The movie picture as the view shows it: BGRA rows become an opaque RGBA picture.
    static Image imageFromFrame(const VideoFrame& frame);
    // "1:05"; "-0:12" for the time left.
    static std::string timeText(double seconds, bool remaining = false);

private:
    void makeView();
    void layout();
    void updateControls();
    void setPlayButtonTitle();

    std::shared_ptr<View> view_;
    std::shared_ptr<ImageView> picture_;
    std::shared_ptr<View> topBar_;
    std::shared_ptr<View> bottomBar_;
    std::shared_ptr<Button> doneButton_;
    std::shared_ptr<Button> playButton_;
    std::shared_ptr<Slider> slider_;
    std::shared_ptr<Label> elapsed_;
    std::shared_ptr<Label> remaining_;
    std::unique_ptr<MoviePlayback> playback_;
    std::unique_ptr<DisplayLink> link_;
    AudioPlayer::Output output_;
    bool sliderHeld_ = false;
    bool finishPosted_ = false;
};

} // namespace platform
