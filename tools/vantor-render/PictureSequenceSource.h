#pragma once

#include <optional>
#include <vector>

#include "capture/sources/ImageSource.h"
#include "platform/media/Image.h"

// The pictures given to the tool as the main source: the application's still-picture source
// showing them in turn, the next one at each new frame time, so that several pictures make a
// source with motion. One picture is a plain still.
class PictureSequenceSource : public ImageSource {
public:
    explicit PictureSequenceSource(std::vector<platform::Image> pictures);

    // Shows the first picture; needs the view set (it uploads under the view's GL lock).
    void showFirstPicture();
    void display() override;
    bool hasMotion() const override { return pictures_.size() > 1; }
    // A pass that the tool draws itself, not through display(), still counts as a new frame.
    void countPass() { countFrame(); }

private:
    std::vector<platform::Image> pictures_;
    std::size_t shown_ = 0;
    // When the shown picture was first displayed; none before the first pass.
    std::optional<double> shownAt_;
};
