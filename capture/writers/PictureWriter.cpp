/*
 * Turns a scene drawn off screen into a JPEG in the album, with a thumbnail and an optional copy
 * in the photo library. createFb sizes and binds the target, the scene draws into it, and
 * finishPicture reads the pixels back and frees the target; these steps need a current GL context.
 * The pixels then pass to the main thread, which gathers metadata and sizes, to the picture queue,
 * which writes the files, and back to the main thread, which tells the view and the handler. The
 * view and the handler are shared between threads under mutex_.
 */
#include "capture/writers/PictureWriter.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "capture/audio/ShortSoundPlayer.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/PictureLibraryCopy.h"
#include "capture/writers/PictureResolution.h"
#include "capture/writers/PictureSizing.h"
#include "capture/writers/PictureThumbnail.h"
#include "capture/writers/RecordingAlerts.h"
#include "engine/render/GLViewInterface.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/RGBATexture.h"
#include "platform/media/ExifWriter.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"

namespace fs = std::filesystem;

VANTOR_REGISTER_ROOT_CLASS(PictureWriter);

namespace {

// The read-back keeps whatever alpha the scene left; the picture handed to the view is opaque.
// (The files need no such pass: the encoder ignores alpha and the thumbnail is made opaque.)
void makeOpaque(platform::Image& picture) {
    std::uint8_t* p = picture.pixels.data();
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) p[i] = 255;
}

// Gives local time in the colon-separated form that EXIF date tags use. The tm fields count years
// from 1900 and months from 0, hence the two additions.
std::string localTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string whole(int value) { return std::to_string(value); }

} // namespace

bool writeJPEGWithMetadata(const platform::Image& image, const platform::ImageProperties& metadata,
                           const fs::path& path, float quality) {
    return platform::writeJpegWithProperties(image, metadata, quality, path);
}

PictureWriter::PictureWriter() {
    // Touching the queue and the player here has them made with the first writer instead of during
    // the first picture.
    pictureTakingQueue();
    if (auto player = shutterPlayer()) player->prepareToPlay();
}

PictureWriter::~PictureWriter() = default;

platform::SerialQueue& PictureWriter::pictureTakingQueue() {
    // Made first, so it is gone only after the queue that asks it for thumbnails has finished.
    PictureThumbnailMaker::shared();
    static platform::SerialQueue queue("Picture Taking Queue");
    return queue;
}

std::shared_ptr<ShortSoundPlayer> PictureWriter::shutterPlayer() {
    // Loaded once for the whole run. A failed load is kept as null and logged a single time, so
    // callers have to test the pointer.
    static std::shared_ptr<ShortSoundPlayer> player = [] {
        std::string error;
        auto loaded = ShortSoundPlayer::load("shutter", "aif", &error);
        if (!loaded) platform::CrashReporter::shared().debugLog("PictureWriter: " + error);
        return loaded;
    }();
    return player;
}

bool PictureWriter::copyToCameraRoll() {
    // The setting is stored in the negative: false means that pictures are copied.
    return !platform::UserDefaults::standard().boolForKey("dontCopyToCameraRoll");
}

std::shared_ptr<GLViewInterface> PictureWriter::view() const {
    std::lock_guard lock(mutex_);
    // The strong pointer keeps the view alive while the caller uses it; it is null once the view
    // has gone or if none was set.
    return view_.lock();
}

void PictureWriter::setView(const std::weak_ptr<GLViewInterface>& view) {
    std::lock_guard lock(mutex_);
    view_ = view;
}

void PictureWriter::setWrittenHandler(WrittenHandler handler) {
    std::lock_guard lock(mutex_);
    writtenHandler_ = std::move(handler);
}

platform::Size PictureWriter::size() const { return {float(width_), float(height_)}; }

platform::Size PictureWriter::viewArea(float scale) const {
    auto v = view();
    if (!v) return {};
    platform::Size area = v->sizeWithCorrectAspect(v->bounds().size, true);
    return {area.width * scale, area.height * scale};
}

void PictureWriter::createFb(bool still, bool depth) {
    // A target left over from an earlier picture is freed first, so calling this again does not
    // leak its GL objects.
    deleteFramebuffer();
    PictureSizingInput input;
    if (auto source = SourceHandler::currentMainSource()) {
        input.sourceSize = {float(source->sourceWidth()), float(source->sourceHeight())};
        input.stillSize = source->stillSize();
        input.sourceIsImage = source->isImage();
    }
    input.still = still;
    auto v = view();
    // The scale turns the view's points into pixels. Without a view, viewArea returns an empty
    // size and the next step replaces it.
    input.viewArea = viewArea(v ? v->contentScaleFactor() : 1);
    // Without a view the picture is the source's own.
    if (!v) input.viewArea = still ? input.stillSize : input.sourceSize;
    input.highResolution = highResolution_;
    input.capMegapixels = PictureResolution::currentMP();
    const platform::Size picture = pictureSizeFor(input);
    width_ = static_cast<int>(picture.width);
    height_ = static_cast<int>(picture.height);

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any GL object is made. An empty screen area arrives here as a size of 0 x 0.
    if (width_ <= 0 || height_ <= 0 || width_ > maxSize || height_ > maxSize) {
        platform::CrashReporter::shared().debugLog("PictureWriter: no framebuffer for a picture of that size");
        makeStandInTarget();
        return;
    }
    // Made without staying bound: a scene could sample the texture while the pass draws into it.
    renderTexture_ = platform::makeRGBATexture(width_, height_, nullptr);

    glGenFramebuffers(1, &fb_);
    glBindFramebuffer(GL_FRAMEBUFFER, fb_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, renderTexture_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depthRenderbuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
        // The depth buffer takes the same size as the colour texture, because OpenGL ES 2 calls a
        // framebuffer with attachments of different sizes incomplete.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        platform::CrashReporter::shared().debugLog("PictureWriter: the picture framebuffer is incomplete");
        makeStandInTarget();
        return;
    }
    glViewport(0, 0, width_, height_);
}

// Gives the scene's pass a valid one-pixel target, so the caller can draw as usual after a failed
// createFb. The incomplete_ flag, not the size, is what later makes finishPicture report a failure
// instead of reading the pixel back.
void PictureWriter::makeStandInTarget() {
    deleteFramebuffer();
    incomplete_ = true;
    width_ = height_ = 1;
    renderTexture_ = platform::makeRGBATexture(1, 1, nullptr);
    glGenFramebuffers(1, &fb_);
    glBindFramebuffer(GL_FRAMEBUFFER, fb_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, renderTexture_, 0);
    glViewport(0, 0, 1, 1);
}

// Binds the target again with its viewport, for when other drawing has changed either since
// createFb.
void PictureWriter::useFb() {
    glBindFramebuffer(GL_FRAMEBUFFER, fb_);
    glViewport(0, 0, width_, height_);
}

void PictureWriter::deleteFramebuffer() {
    if (fb_) glDeleteFramebuffers(1, &fb_);
    if (renderTexture_) glDeleteTextures(1, &renderTexture_);
    if (depthRenderbuffer_) glDeleteRenderbuffers(1, &depthRenderbuffer_);
    // Zeroed names make a second call do nothing, and fb_ == 0 tells finishPicture that there is
    // nothing to read.
    fb_ = renderTexture_ = depthRenderbuffer_ = 0;
}

// Drops the target without reporting anything to the view or the handler. Clearing the flag keeps
// a failed target from spoiling the next picture.
void PictureWriter::discardFb() {
    deleteFramebuffer();
    incomplete_ = false;
}

void PictureWriter::readBack() {
    auto picture = std::make_shared<platform::Image>();
    picture->width = picture->codedWidth = width_;
    picture->height = picture->codedHeight = height_;
    picture->pixels.resize(picture->byteCount());
    glBindFramebuffer(GL_FRAMEBUFFER, fb_);
    // An RGBA row is four bytes per pixel and so already a multiple of 4: 1081 pixels make 4324
    // bytes. The rows are therefore packed without padding, as the buffer's size expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The pass drew the picture's top row at y = 0, so the rows arrive top first.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture->pixels.data());
    pixels_ = std::move(picture);
}

void PictureWriter::finishPicture() {
    // Taken before the flag is cleared and the framebuffer deleted, since both feed the answer.
    const bool failed = incomplete_ || fb_ == 0 || width_ <= 0 || height_ <= 0;
    incomplete_ = false;
    if (!failed) readBack();
    // Has to follow the read-back, which reads from this framebuffer.
    deleteFramebuffer();
    auto picture = std::move(pixels_);
    // Holds the writer weakly: if it has gone before the main thread gets here, the picture is
    // dropped and nothing is written.
    platform::dispatchAsyncMain([self = weak_from_this(), picture, failed] {
        auto writer = self.lock();
        if (!writer) return;
        if (failed || !picture) writer->reportNotWritten({});
        else writer->finishTakingPicture2(picture);
    });
}

platform::ImageProperties PictureWriter::pictureMetadata(const platform::ImageProperties& sourceMetadata, int width,
                                                         int height) {
    namespace K = platform::ImagePropertyKey;
    platform::ImageProperties metadata = sourceMetadata;
    // The pixels are saved as they were drawn, so an orientation tag carried over from the source
    // would make viewers turn them once more. The source's other tags stay, apart from those set
    // below.
    metadata.erase(K::orientation);
    const std::string now = localTimeText();
    metadata[K::exifUserComment] = userComment;
    metadata[K::exifDateTimeOriginal] = now;
    metadata[K::exifDateTimeDigitized] = now;
    metadata[K::exifPixelXDimension] = whole(width);
    metadata[K::exifPixelYDimension] = whole(height);
    return metadata;
}

void PictureWriter::finishTakingPicture2(std::shared_ptr<platform::Image> picture) {
    platform::CrashReporter::shared().leaveBreadcrumb("finish taking picture in mt");
    if (needsShutterSound_)
        if (auto player = shutterPlayer()) player->play();

    // The source, the settings and the view are consulted here on the main thread, and the results
    // go to the queue by value, so the writing job does not have to reach back for them.
    auto source = SourceHandler::currentMainSource();
    platform::ImageProperties metadata =
        pictureMetadata(source ? source->metadata() : platform::ImageProperties{}, picture->width, picture->height);
    const bool copy = copyToCameraRoll();
    const float box = platform::isPhone() ? 160 : 292;
    auto v = view();
    // The thumbnail's shape comes from the view's area on screen, in points; the picture's own
    // size serves only when there is no view. The box is the length to which the shorter side is
    // brought down.
    const platform::Size base = v ? v->sizeWithCorrectAspect(v->bounds().size, true)
                                  : platform::Size{float(picture->width), float(picture->height)};
    const platform::Size thumbnailSize = thumbnailSizeForImageSize(base, {box, box});

    // The shared picture stays alive until the job is done. Only the final report needs the
    // writer, so the files are written and alerts shown even if the writer has gone meanwhile.
    pictureTakingQueue().async([self = weak_from_this(), picture, metadata, copy, thumbnailSize] {
        auto album = PhotoAlbum::thePhotoAlbum();
        PictureFiles files = writePictureFiles(*picture, metadata, thumbnailSize, *album, copy);
        // The alpha bytes may be changed only now: the thumbnail's thread reads the same pixels,
        // and writePictureFiles has waited for it before returning.
        if (!files.file) platform::CrashReporter::shared().recordError("PictureWriter", files.error);
        else makeOpaque(*picture);
        showFailures(files);
        platform::dispatchAsyncMain([self, picture, files] {
            auto writer = self.lock();
            if (!writer) return;
            if (files.file) writer->reportWritten(picture, files);
            else writer->reportNotWritten(files);
        });
    });
}

// Success is files.file being set. A failed library copy is recorded apart in libraryCopyError and
// a failed thumbnail not at all, so neither undoes a saved picture.
PictureWriter::PictureFiles PictureWriter::writePictureFiles(const platform::Image& picture,
                                                             const platform::ImageProperties& metadata,
                                                             platform::Size thumbnailSize, PhotoAlbum& album,
                                                             bool copyToLibrary) {
    PictureFiles files;
    auto failed = [&](int code) {
        // A code of 0 leaves the reason empty, and showFailures then falls back to its general
        // text.
        files.reason = code ? std::strerror(code) : "";
        return files;
    };
    // Both files are written under temporary paths and moved afterwards, so the album does not
    // receive a half-written picture.
    const fs::path temporary = album.temporaryPath("jpg");
    const fs::path temporaryThumbnail = album.temporaryPath("thumbnail.jpg");
    // The thumbnail is made beside the picture's compression and its files, and waited for only
    // when it takes its place in the album; the encoder never reads the alpha bytes.
    PictureThumbnailMaker::Job thumbnail =
        PictureThumbnailMaker::shared().make(picture, thumbnailSize, temporaryThumbnail);
    const auto placeThumbnail = [&](const std::optional<fs::path>& file) {
        // Waits even when the picture failed: otherwise the maker's thread could still write the
        // temporary file after it had been removed below.
        const bool made = thumbnail.wait();
        std::error_code ignored;
        if (file && made) fs::rename(temporaryThumbnail, album.thumbnailPathForFile(*file), ignored);
        // Tests the rename's error before remove reuses the same variable. The temporary file is
        // cleared unless it has become the album's thumbnail.
        if (!file || !made || ignored) fs::remove(temporaryThumbnail, ignored);
    };
    const auto bytes = platform::encodeJpegWithProperties(picture, metadata, jpegQuality, &files.error);
    const bool written = bytes && platform::writeJpegFile(*bytes, temporary, &files.error);
    // Copied at once, because later library calls may overwrite errno; the move below takes its
    // own copy for the same reason.
    int code = errno;
    std::string why;
    if (written) {
        files.file = album.moveIntoAlbum(temporary, "jpg", &why);
        code = errno;
    }
    if (!files.file) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        placeThumbnail(std::nullopt);
        // Encoding and writing have already put their message in files.error, so only a failed
        // move needs one here.
        if (written)
            files.error = "PictureWriter: cannot move the picture into the album" + (why.empty() ? "" : ": " + why);
        return failed(code);
    }
    // Runs before the wait for the thumbnail, which gives the maker's thread more time to finish
    // by itself.
    if (copyToLibrary) copyIntoPhotoLibrary(*files.file, *bytes, files.libraryCopyError);
    placeThumbnail(files.file);
    return files;
}

// On "Picture Taking Queue"; the alerts go to the main thread by themselves.
void PictureWriter::showFailures(const PictureFiles& files) {
    if (!files.file) {
        RecordingAlerts::showFailure("PictureWriter", "Couldn't save picture.",
                                     files.reason.empty() ? platform::localized("The picture could not be written.")
                                                          : files.reason);
    } else if (files.libraryCopyError) {
        RecordingAlerts::showFailure("PictureWriter", "Couldn't save picture to camera roll.",
                                     files.libraryCopyError.message());
    }
}

void PictureWriter::reportWritten(std::shared_ptr<platform::Image> picture, const PictureFiles& files) {
    // The view is told before the handler and takes over this reference to the picture; the
    // handler gets only the file details.
    if (auto v = view()) v->pictureWritten(std::move(picture));
    WrittenHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock but called outside it: a handler that sets a new handler or asks
        // for the view would otherwise deadlock on the non-recursive mutex.
        handler = writtenHandler_;
    }
    if (handler) handler(files);
}

// Reached in two ways: from the queue with the error and reason filled in, after showFailures has
// raised its alert, or straight from finishPicture with empty details when there were no pixels to
// write. A handler therefore cannot count on an error text.
void PictureWriter::reportNotWritten(const PictureFiles& files) {
    if (auto v = view()) v->pictureNotWritten();
    WrittenHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = writtenHandler_;
    }
    if (handler) handler(files);
}
