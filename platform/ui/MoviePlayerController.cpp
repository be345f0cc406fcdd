/*
 * Plays a movie by taking the due frame from a MoviePlayback on each display link tick and showing
 * it in an image view behind two control bars. setContentURL opens the movie, makes the view if
 * need be and creates the link; from then on refresh moves the picture, the slider and the times.
 * Buttons and keys share the same public methods. playback_ is null while no movie is open, and
 * the methods test for that before using it. The player must be owned by a shared_ptr before its
 * view is made, because the callbacks reach it through weak_from_this.
 */
#include "platform/ui/MoviePlayerController.h"

#include <cmath>
#include <cstdio>

#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/Image.h"
#include "platform/media/av/MoviePlayback.h"
#include "platform/runloop/DisplayLink.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"

namespace platform {

namespace {

constexpr float margin = 10;
constexpr float buttonWidth = 70;
constexpr float timeWidth = 56;

// The player's view: lays its bars out whenever its size changes.
class PlayerView : public View {
public:
    explicit PlayerView(std::function<void()> layout) : layout_(std::move(layout)) {}
    void layoutSubviews() override {
        if (layout_) layout_();
    }

private:
    std::function<void()> layout_;
};

std::shared_ptr<Label> timeLabel(TextAlignment alignment) {
    auto label = std::make_shared<Label>();
    label->setTextColor(Color::white());
    label->setFontSize(14);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<Button> barButton(const std::string& title) {
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitle(title);
    button->setTintColor(Color::white());
    button->setTitleColor(Color::white());
    return button;
}

} // namespace

MoviePlayerController::MoviePlayerController(AudioPlayer::Output output) : output_(output) {}

// Weak pointers to the player have expired by now, so callbacks that lock one do nothing while
// stop() takes the movie down.
MoviePlayerController::~MoviePlayerController() { stop(); }

const std::shared_ptr<View>& MoviePlayerController::view() {
    if (!view_) makeView();
    return view_;
}

void MoviePlayerController::makeView() {
    std::weak_ptr<MoviePlayerController> weak = weak_from_this();
    // The view belongs to the player, so its callbacks hold the player weakly; a strong pointer
    // would keep both alive for good.
    view_ = std::make_shared<PlayerView>([weak] {
        if (auto self = weak.lock()) self->layout();
    });
    view_->setBackgroundColor(Color::black());
    view_->setAccessibilityLabel("Movie Player");
    picture_ = std::make_shared<ImageView>();
    picture_->setContentMode(ContentMode::AspectFit);
    picture_->setAccessibilityLabel("Movie");
    view_->addSubview(picture_);

    const Color barColour = Color::grey(0.1f, 0.7f);
    topBar_ = std::make_shared<View>();
    topBar_->setBackgroundColor(barColour);
    bottomBar_ = std::make_shared<View>();
    bottomBar_->setBackgroundColor(barColour);
    // Added after the picture, which fills the whole view, so that the bars lie over it.
    view_->addSubview(topBar_);
    view_->addSubview(bottomBar_);

    doneButton_ = barButton(localized("Done"));
    doneButton_->addAction(
        [weak](Control&) {
            if (auto self = weak.lock()) self->done();
        },
        ControlEvent::TouchUpInside);
    topBar_->addSubview(doneButton_);

    playButton_ = barButton(localized("Play"));
    playButton_->addAction(
        [weak](Control&) {
            if (auto self = weak.lock()) self->togglePlayPause();
        },
        ControlEvent::TouchUpInside);
    elapsed_ = timeLabel(TextAlignment::Right);
    remaining_ = timeLabel(TextAlignment::Left);
    slider_ = std::make_shared<Slider>();
    slider_->setAccessibilityLabel("Movie Position");
    slider_->addAction(
        [weak](Control&) {
            // While this is set updateControls leaves the slider alone; otherwise the next tick
            // would pull it back to the playing position under the finger.
            if (auto self = weak.lock()) self->sliderHeld_ = true;
        },
        ControlEvent::TrackingDidBegin);
    slider_->addAction(
        [weak](Control& sender) {
            auto self = weak.lock();
            if (!self) return;
            self->sliderHeld_ = false;
            // The slider runs from 0 to the duration in seconds, so its value is the seek position
            // as it stands.
            if (self->playback_) self->playback_->seek(static_cast<Slider&>(sender).value());
        },
        ControlEvent::TrackingDidEnd);
    for (const auto& part : std::initializer_list<std::shared_ptr<View>>{playButton_, elapsed_, slider_, remaining_})
        bottomBar_->addSubview(part);
    layout();
}

void MoviePlayerController::layout() {
    if (!view_) return;
    const Size size = view_->bounds().size;
    picture_->setFrame(Rect::make(0, 0, size.width, size.height));
    topBar_->setFrame(Rect::make(0, 0, size.width, barHeight));
    doneButton_->setFrame(Rect::make(margin, 0, buttonWidth, barHeight));
    bottomBar_->setFrame(Rect::make(0, size.height - barHeight, size.width, barHeight));
    playButton_->setFrame(Rect::make(margin, 0, buttonWidth, barHeight));
    float x = margin + buttonWidth;
    elapsed_->setFrame(Rect::make(x, 0, timeWidth, barHeight));
    x += timeWidth + margin;
    // The slider takes what the fixed parts leave. In a view 480 wide x is 10 + 70 + 56 + 10 =
    // 146, and 480 - 146 - 56 - 20 leaves 258; the time left then runs from 414 to 470, one margin
    // short of the edge. A view too narrow gives 0, not a negative width.
    const float sliderWidth = std::max(0.0f, size.width - x - timeWidth - 2 * margin);
    slider_->setFrame(Rect::make(x, 0, sliderWidth, barHeight));
    remaining_->setFrame(Rect::make(x + sliderWidth + margin, 0, timeWidth, barHeight));
}

bool MoviePlayerController::setContentURL(const std::string& path, std::string& error) {
    // The old movie is let go before the new one is opened, so a failed open leaves the player
    // empty rather than on the old movie.
    stop();
    playback_ = MoviePlayback::open(path, error, output_);
    if (!playback_) return false;
    finishPosted_ = false;
    // Called for its effect: it makes the slider and the picture, which the lines below and
    // refresh() use without a test.
    view();
    slider_->setMinimumValue(0);
    slider_->setMaximumValue(float(playback_->duration()));
    std::weak_ptr<MoviePlayerController> weak = weak_from_this();
    link_ = std::make_unique<DisplayLink>([weak] {
        if (auto self = weak.lock()) self->refresh();
    });
    // Run once by hand, so that the picture and the times do not wait for the first tick.
    refresh();
    return true;
}

void MoviePlayerController::play() {
    if (!playback_) return;
    // Playing again lets the finish be posted again, once for each run to the end.
    finishPosted_ = false;
    playback_->play();
    updateControls();
}

void MoviePlayerController::pause() {
    if (!playback_) return;
    playback_->pause();
    updateControls();
}

void MoviePlayerController::togglePlayPause() { isPlaying() ? pause() : play(); }

void MoviePlayerController::seekBy(double seconds) {
    if (!playback_) return;
    playback_->seek(playback_->currentTime() + seconds);
    // Shows the new position at once rather than at the next tick.
    refresh();
}

void MoviePlayerController::stop() {
    link_.reset();
    playback_.reset();
    // A drag cut short here would leave the flag set, and the slider would not follow the next
    // movie.
    sliderHeld_ = false;
    if (picture_) picture_->setImage(nullptr);
    // With playback_ gone this sets the button to "Play", the slider to 0 and the times to "0:00"
    // and "-0:00". The controls exist only once the view has been made.
    if (view_) updateControls();
}

void MoviePlayerController::done() {
    stop();
    // Posted after stop(), so observers find the player already closed. It is posted even when no
    // movie was open.
    NotificationCenter::defaultCenter().post(didExitFullscreenNotification, this);
}

bool MoviePlayerController::keyPressed(const KeyPress& press) {
    switch (press.key) {
    case Key::Space: togglePlayPause(); return true;
    case Key::Left: seekBy(-keySeekSeconds); return true;
    case Key::Right: seekBy(keySeekSeconds); return true;
    case Key::Escape: done(); return true;
    default: return false;
    }
}

bool MoviePlayerController::isPlaying() const { return playback_ && playback_->isPlaying(); }

std::string MoviePlayerController::stateLine() const {
    if (!playback_) return "stopped 0 0";
    return std::string(isPlaying() ? "playing" : "paused") + " " + std::to_string(playback_->framesShown()) + " " +
           std::to_string(playback_->framesDropped());
}

void MoviePlayerController::refresh() {
    if (!playback_) return;
    // When no frame is handed out the last picture stays on the screen.
    if (auto frame = playback_->frameToShow()) picture_->setImage(UIImage::withImage(imageFromFrame(*frame)));
    updateControls();
    if (playback_ && playback_->hasFinished() && !finishPosted_) {
        // Set before the post in case an observer calls back from its handler: refresh() would
        // otherwise post a second time, and the reset made by play() would be overwritten on
        // return.
        finishPosted_ = true;
        NotificationCenter::defaultCenter().post(playbackDidFinishNotification, this);
    }
}

// Uses the controls without a test: setContentURL makes the view before a movie can play, and
// stop() checks view_ before it calls this.
void MoviePlayerController::updateControls() {
    setPlayButtonTitle();
    const double position = playback_ ? playback_->currentTime() : 0;
    const double length = playback_ ? playback_->duration() : 0;
    if (!sliderHeld_) slider_->setValue(float(position));
    elapsed_->setText(timeText(position));
    remaining_->setText(timeText(std::max(0.0, length - position), true));
}

void MoviePlayerController::setPlayButtonTitle() {
    playButton_->setTitle(localized(isPlaying() ? "Pause" : "Play"));
}

Image MoviePlayerController::imageFromFrame(const VideoFrame& frame) {
    Image image = Image::blank(frame.width(), frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        // The row address is asked for anew on each line, so rows need not follow one another
        // directly in the frame; only the pixels within a row are taken as packed, 4 bytes each.
        const std::uint8_t* in = frame.row(y);
        std::uint8_t* out = image.pixel(0, y);
        const bool bgra = frame.format() == VideoFrame::Format::BGRA;
        for (int x = 0; x < frame.width(); ++x, in += 4, out += 4) {
            // For BGRA the first and third bytes change places: 10, 20, 30 becomes 30, 20, 10. Any
            // other format keeps its order. The frame's fourth byte is ignored.
            out[0] = bgra ? in[2] : in[0];
            out[1] = in[1];
            out[2] = bgra ? in[0] : in[2];
            out[3] = 255;
        }
    }
    return image;
}

std::string MoviePlayerController::timeText(double seconds, bool remaining) {
    // Infinity and NaN, for which lround has no usable result, count as 0, and so do negative
    // times. Rounding comes before the split into minutes, so 59.6 becomes 60 and prints "1:00",
    // not "0:60". There are no hours: 3600 prints "60:00".
    const long whole = std::lround(std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0);
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld:%02ld", remaining ? "-" : "", whole / 60, whole % 60);
    return text;
}

} // namespace platform
