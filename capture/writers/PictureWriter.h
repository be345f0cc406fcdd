#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "capture/writers/PictureWriterInterface.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/ImageProperties.h"

namespace platform {
struct Image;
class SerialQueue;
}
class PhotoAlbum;
class ShortSoundPlayer;

// Turns one render pass into an album picture. createFb makes the picture framebuffer (an RGBA
// texture of the picture size, optionally with a depth buffer), the pass draws into it, and
// finishPicture reads the pixels back on the render queue; the main thread then plays the shutter
// sound and makes the metadata, and "Picture Taking Queue" writes the JPEG with its EXIF block
// and the thumbnail into the album, copies the picture into the photo library unless
// "dontCopyToCameraRoll" is set, and answers the view: pictureWritten, or pictureNotWritten
// when the framebuffer could not be made or the file could not be written. A picture that could
// not be saved, or copied, is told in an alert that says why.
class PictureWriter : public platform::Object,
                      public PictureWriterInterface,
                      public std::enable_shared_from_this<PictureWriter> {
public:
    static constexpr float jpegQuality = 0.9f;
    static constexpr float thumbnailQuality = 0.6f;
    static constexpr const char* userComment = "Created with Vantor";

    PictureWriter();
    ~PictureWriter() override;

    // --- the render pass's side (GL lock held, the view's context current)
    void createFb(bool still, bool depth) override;
    bool fbCreated() const override { return fb_ != 0; }
    void useFb() override;
    void finishPicture() override;
    platform::Size size() const override;
    // Drops a framebuffer that no pass will finish (a still that never came); GL lock held.
    void discardFb();

    bool highResolution() const { return highResolution_; }
    void setHighResolution(bool highResolution) override { highResolution_ = highResolution; }
    bool needsShutterSound() const { return needsShutterSound_; }
    void setNeedsShutterSound(bool needsShutterSound) override { needsShutterSound_ = needsShutterSound; }
    std::shared_ptr<GLViewInterface> view() const;
    void setView(const std::weak_ptr<GLViewInterface>& view) override;

    // --- shared by every writer
    static platform::SerialQueue& pictureTakingQueue();
    // The shutter click; nullptr when the sound cannot be read.
    static std::shared_ptr<ShortSoundPlayer> shutterPlayer();
    // True unless the user default "dontCopyToCameraRoll" is set.
    static bool copyToCameraRoll();

    // The metadata of a picture of the given size made from the source's metadata: the source's
    // orientation dropped, the comment, the times ("yyyy:MM:dd HH:mm:ss", local) and the size set.
    static platform::ImageProperties pictureMetadata(const platform::ImageProperties& sourceMetadata, int width,
                                                     int height);

    // What one picture came to.
    struct PictureFiles {
        // The album picture; nothing when it could not be written (no part of it is then left behind).
        std::optional<std::filesystem::path> file;
        // Why not: our own words for the debug log, and the system's for the user ("Permission
        // denied"; empty when no system error lies behind it).
        std::string error;
        std::string reason;
        // Set when the copy into the photo library was asked for and failed; the album keeps the picture.
        std::error_code libraryCopyError;
    };

    // The files of one picture: the JPEG under the next free album number, its thumbnail of
    // `thumbnailSize` and, when asked, the copy in the photo library.
    static PictureFiles writePictureFiles(const platform::Image& picture, const platform::ImageProperties& metadata,
                                          platform::Size thumbnailSize, PhotoAlbum& album, bool copyToLibrary);

    // Told on the main thread after the view: for tools and tests that follow a picture without a
    // view controller. A picture whose framebuffer could not be made has neither file nor reason.
    using WrittenHandler = std::function<void(const PictureFiles&)>;
    void setWrittenHandler(WrittenHandler handler);

private:
    void deleteFramebuffer();
    // A 1 x 1 target for a picture that cannot be made: the pass draws harmlessly and the picture fails.
    void makeStandInTarget();
    void readBack();
    void finishTakingPicture2(std::shared_ptr<platform::Image> picture);
    void reportNotWritten(const PictureFiles& files);
    void reportWritten(std::shared_ptr<platform::Image> picture, const PictureFiles& files);
    static void showFailures(const PictureFiles& files);
    platform::Size viewArea(float scale) const;

    int width_ = 0;
    int height_ = 0;
    unsigned renderTexture_ = 0;
    unsigned fb_ = 0;
    unsigned depthRenderbuffer_ = 0;
    // The framebuffer of this picture could not be made: the picture fails at finishPicture.
    bool incomplete_ = false;
    std::shared_ptr<platform::Image> pixels_;
    std::atomic<bool> needsShutterSound_{false};
    std::atomic<bool> highResolution_{false};

    mutable std::mutex mutex_;  // view_ and writtenHandler_
    std::weak_ptr<GLViewInterface> view_;
    WrittenHandler writtenHandler_;
};

// Writes the picture as a single-image JPEG with the metadata's EXIF block; false when the file
// could not be made.
bool writeJPEGWithMetadata(const platform::Image& image, const platform::ImageProperties& metadata,
                           const std::filesystem::path& path, float quality);
