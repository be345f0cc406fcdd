#pragma once

#include <array>

#include "capture/sources/Source.h"

namespace platform {
struct Image;
}

// One still picture as the main source of a headless pass: its pixels on a texture of their own,
// shown filling the view, centred and cropped.
class StillPictureSource : public Source {
public:
    // Needs the GL lock.
    explicit StillPictureSource(const platform::Image& image);
    ~StillPictureSource() override;

    void loadMatrix(std::array<float, 9>& matrix, platform::Size size) override;
    bool hasMotion() const override { return false; }
    bool isImage() const override { return true; }
    // Binds the picture on texture unit 0.
    void bindTexture() const;

private:
    unsigned texture_ = 0;
    int width_ = 0;
    int height_ = 0;
};
