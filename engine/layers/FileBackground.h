#pragma once

#include <memory>
#include <string>

#include "engine/layers/Background.h"

class TextureFile;

// A picture of the application bundle cropped to fill the view, still or, when animated, drifting
// diagonally by one whole picture every 50 seconds (the pictures tile, so the drift wraps). The
// argument is the file name, a comma and 1 for animated or 0 for still.
class FileBackground : public Background {
public:
    static constexpr float secondsPerPicture = 50;

    void setupWithArg(const std::string& arg) override;
    void draw() override;

    const std::string& file() const { return file_; }
    bool animated() const { return animated_; }
    const std::shared_ptr<TextureFile>& texture() const { return texture_; }
    // How far the picture has drifted at effect time t, in pictures (0 up to 1).
    float driftAtTime(float t) const;

private:
    std::string file_;
    std::shared_ptr<TextureFile> texture_;
    bool animated_ = false;
};
