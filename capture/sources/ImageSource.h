#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "capture/sources/MicrophoneSource.h"
#include "platform/media/ImageProperties.h"

namespace platform {
class AnimatedImage;
struct Image;
}

// One picture from the photo library or the album as the live picture: a still (kept as
// "imageSource.jpg" in Application Support, so that it survives a restart) or an animated GIF
// whose frames advance with their own delays. As a microphone source it can record the voice
// while a video is made of the effect on the picture.
class ImageSource : public MicrophoneSource {
public:
    static constexpr const char* fileName = "imageSource.jpg";
    static constexpr float fileQuality = 0.95f;

    ImageSource();
    ~ImageSource() override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The picture fills the view, centred and cropped; with the handler's suppressTextureZoom the
    // whole picture is stretched to it.
    void loadMatrix(std::array<float, 9>& matrix, platform::Size size) override;
    // The bundle's "test.jpg", widened for the screen.
    void loadTest();
    // Draws the picture into new pixels at `rect` (fractions of the picture measured from its top
    // left; (0, 0, 1, 1) is all of it), no side above the largest texture. The rows are stored
    // bottom row first, as GL numbers texture rows, so that the texture matrix, which does not
    // turn the picture over, shows it upright.
    void loadDataForImage(const platform::Image& image, platform::Rect rect);
    // The "Application Support" folder.
    static std::filesystem::path directory();
    // Writes "imageSource.jpg" with the metadata; false when it could not be written.
    bool writeImage(const platform::Image& image);
    // Reads "imageSource.jpg" with its metadata; a missing file leaves no picture.
    void load() override;
    // Uploads the pixels into the texture (GL lock held).
    void loadTexture();
    // Makes the source animated from GIF data; false for data that is no readable GIF.
    bool loadImageFromData(std::span<const std::uint8_t> data);
    void loadImage(const platform::Image& image, platform::Rect rect);
    void display() override;
    bool hasMotion() const override;
    Metadata metadata() const override;
    // Stored without any orientation entry: the pixels are drawn upright.
    void setMetadata(const Metadata& metadata) override;
    bool isImage() const override { return true; }
    // Its copy is the texture's data.
    bool dataRowsBottomFirst() const override { return true; }
    // A still is looked at for faces once, an animation once a frame.
    std::uint64_t pictureVersion() const override { return textureUploads_; }

    std::uint64_t currentFrameIndex() const { return currentFrameIndex_; }
    // How often the picture's pixels went into the texture: once per still, once per frame shown.
    std::uint64_t textureUploads() const { return textureUploads_; }
    void setCurrentFrameIndex(std::uint64_t index) { currentFrameIndex_ = index; }
    // The library identifier of the picture's item; empty when it came from elsewhere.
    std::string originalAsset() const;
    void setOriginalAsset(std::string localIdentifier);
    double accumulator() const { return accumulator_; }
    void setAccumulator(double seconds) { accumulator_ = seconds; }

    // The largest texture side when no GL context tells it (tests).
    static void setMaxTextureSizeForTesting(int size);

private:
    int maxTextureSize() const;
    void uploadPixels();
    void advanceAnimation(double elapsed);
    // Draws and uploads the frame unless the texture holds it already; false while it is not decoded.
    bool showFrame(const platform::AnimatedImage& animated, std::uint64_t index);
    void updatePresentationTime();

    std::uint64_t currentFrameIndex_ = 0;
    // The animated frame whose pixels the texture holds; none for a still.
    std::optional<std::uint64_t> uploadedFrameIndex_;
    std::uint64_t textureUploads_ = 0;
    double lastTime_ = 0;
    double accumulator_ = 0;
    mutable std::mutex mutex_;  // metadata_, originalAsset_, animatedImage_
    Metadata metadata_;
    std::shared_ptr<platform::AnimatedImage> animatedImage_;
    std::string originalAsset_;
    // The picture's own pixels (render queue and the creators on the main thread, under the GL lock).
    std::vector<std::uint8_t> pixels_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
};
