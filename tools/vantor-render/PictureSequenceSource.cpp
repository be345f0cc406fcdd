/*
 * Steps through the pictures by clock time: display() loads the next one when the time differs
 * from the last pass, then hands over to ImageSource.
 */
#include "PictureSequenceSource.h"

#include "platform/runloop/Clock.h"

namespace {

const platform::Rect wholePicture = platform::Rect::make(0, 0, 1, 1);

} // namespace

PictureSequenceSource::PictureSequenceSource(std::vector<platform::Image> pictures) : pictures_(std::move(pictures)) {}

void PictureSequenceSource::showFirstPicture() {
    shown_ = 0;
    shownAt_.reset();
    if (!pictures_.empty()) loadImage(pictures_.front(), wholePicture);
}

void PictureSequenceSource::display() {
    // A pass again at the same time (textures came in) shows the same picture.
    const double now = platform::Clock::current().now();
    // showFirstPicture clears the time, so the first pass keeps picture 0; three pictures then run
    // 0, 1, 2, 0.
    if (pictures_.size() > 1 && shownAt_ && now != *shownAt_) {
        shown_ = (shown_ + 1) % pictures_.size();
        loadImage(pictures_[shown_], wholePicture);
    }
    shownAt_ = now;
    ImageSource::display();
}
