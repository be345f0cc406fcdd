#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace platform {
class AnimatedImage;
}

// A texture loaded from a picture file on the texture queue: an absolute path when the name
// begins with "/", else a file of the application bundle. A GIF of several frames animates in
// `update`, each frame shown for its delay on the current clock.
//
// A file that cannot be read is tried again after a wait that doubles from 1 s up to 30 s (or
// at the next use after a flush), not at every frame.
class TextureFile : public Texture {
public:
    explicit TextureFile(std::string file);

    // The registered TextureFile of that file (exactly this class), else a new registered one.
    static std::shared_ptr<TextureFile> cachedTextureFile(const std::string& file);

    std::string description() const override;
    bool load() override;
    void update() override;

    const std::string& file() const { return file_; }
    bool animated() const;
    std::uint64_t currentFrameIndex() const;
    void setCurrentFrameIndex(std::uint64_t index);
    double accumulator() const;
    void setAccumulator(double seconds);

    // Delays this short (0 is common) are shown for 0.1 s, as browsers do; taken literally they
    // would stall the frame loop.
    static constexpr double shortestFrameDelay = 0.01;
    static constexpr double substituteFrameDelay = 0.1;

protected:
    double retryDelayAfterFailure(int consecutiveFailures) override;

private:
    const std::string file_;
    // Guarded by the texture lock.
    std::shared_ptr<platform::AnimatedImage> animatedImage_;
    std::uint64_t currentFrameIndex_ = 0;
    std::uint64_t uploadedFrameIndex_ = 0;
    double lastTime_ = 0;
    double accumulator_ = 0;
};
