/*
 * Turns a decoded picture, still or animated, into RGBA pixels held in pixels_, hands them to the
 * base class as the source's CPU copy and uploads them as its texture. A still takes that path
 * once, through loadImage(). For a GIF, loadImageFromData() uploads the first frame, and display()
 * then measures the time passed and lets advanceAnimation() pick and upload the later ones. Pixel
 * and texture work belongs under the GL lock, while mutex_ guards the metadata, the asset
 * identifier and the pointer to the animation.
 */
#include "capture/sources/ImageSource.h"

#include <GLES2/gl2.h>
#include <EGL/egl.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "capture/sources/RecordingAudioInterface.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "capture/writers/VideoWriterInterface.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/TextureFunctions.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/AnimatedImage.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ExifReader.h"
#include "platform/media/ExifWriter.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"
#include "platform/runloop/Clock.h"

namespace fs = std::filesystem;

VANTOR_REGISTER_CLASS(ImageSource, MicrophoneSource);

namespace {

int maxTextureSizeOverride = 0;

// A GIF frame without a usable delay shows for a tenth of a second, as picture viewers do; a
// delay of 0 would otherwise never let the frame counter move on.
constexpr double kDefaultFrameDelay = 0.1;
constexpr double kShortestFrameDelay = 0.011;

// A delay of 0 or 0.01 becomes 0.1, while 0.02 is kept. The result is always positive, which the
// subtracting loop in advanceAnimation() needs to come to an end.
double usableDelay(double delay) { return delay < kShortestFrameDelay ? kDefaultFrameDelay : delay; }

// Takes the view's lock when the view has a context; otherwise uses whatever context is current on
// this thread. With neither, fn is skipped silently, so callers cannot rely on it having run.
template <class Fn>
void withGL(const std::shared_ptr<GLViewInterface>& view, Fn&& fn) {
    if (view && view->context()) {
        platform::GLLock lock(*view->context());
        fn();
    } else if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        fn();
    }
}

} // namespace

ImageSource::ImageSource() = default;

// The base class was given a pointer into pixels_, which is destroyed before the base destructor
// runs, so the pointer is withdrawn first.
ImageSource::~ImageSource() { setSourceData(nullptr, 0, 0, 0); }

void ImageSource::setMaxTextureSizeForTesting(int size) { maxTextureSizeOverride = size; }

// The testing override wins even over a real context. 4096 is the fallback while no context
// reports a positive size.
int ImageSource::maxTextureSize() const {
    if (maxTextureSizeOverride > 0) return maxTextureSizeOverride;
    auto v = view();
    if (v && v->context() && v->context()->maxTextureSize() > 0) return v->context()->maxTextureSize();
    return 4096;
}

void ImageSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    MicrophoneSource::encodeWithCoder(coder);
    // Goes through the locking getter once, so the test and the encoding see the same string. An
    // empty identifier writes no key, which initWithCoder() accepts by leaving its own unchanged.
    const std::string asset = originalAsset();
    if (!asset.empty()) coder.encodeString(asset, "localIdentifier");
}

bool ImageSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!MicrophoneSource::initWithCoder(coder)) return false;
    if (coder.containsValueForKey("localIdentifier")) setOriginalAsset(coder.decodeString("localIdentifier"));
    return true;
}

std::string ImageSource::originalAsset() const {
    std::lock_guard lock(mutex_);
    return originalAsset_;
}

void ImageSource::setOriginalAsset(std::string localIdentifier) {
    std::lock_guard lock(mutex_);
    originalAsset_ = std::move(localIdentifier);
}

void ImageSource::loadMatrix(std::array<float, 9>& m, platform::Size size) {
    // f is the view's aspect ratio and g the picture's; the axis on which the picture is too long
    // is scaled down and centred. For a square view and a 4:3 picture m[0] is 0.75 and, with m[3]
    // at 0, m[6] is 0.125, so the middle three quarters of the width show. m[1] and m[3] are read
    // but not set here, so the caller must have filled them.
    const float f = size.height > 0 ? size.width / size.height : 1;
    float g = dataHeight() > 0 && dataWidth() > 0 ? float(dataWidth()) / float(dataHeight()) : f;
    if (SourceHandler::theHandler()->suppressTextureZoom()) g = f;
    m[0] = m[4] = 1;
    if (f > g) m[4] = g / f;
    else m[0] = f / g;
    m[6] = (1 - m[0] - m[3]) / 2;
    m[7] = (1 - m[4] - m[1]) / 2;
    m[8] = 1;
}

void ImageSource::loadTest() {
    auto image = platform::ImageCodec::decodeFile(platform::BundleResources::pathFor("test.jpg"));
    if (!image) return;
    // Both wider rectangles stay centred, as -0.0625 + 1.125 / 2 is 0.5; what hangs over at the
    // sides is clipped in loadDataForImage().
    platform::Rect rect = platform::Rect::make(0, 0, 1, 1);
    if (platform::isTallScreen()) rect = platform::Rect::make(-0.1665f, 0, 1.333f, 1);
    else if (platform::isPhone()) rect = platform::Rect::make(-0.0625f, 0, 1.125f, 1);
    loadImage(*image, rect);
}

void ImageSource::loadDataForImage(const platform::Image& image, platform::Rect rect) {
    int w = image.codedWidth > 0 ? image.uprightWidth() : image.width;
    int h = image.codedHeight > 0 ? image.uprightHeight() : image.height;
    const int limit = maxTextureSize();
    // One scale for both sides keeps the proportions: with a limit of 4096, 8192 x 4096 becomes
    // 4096 x 2048.
    if (w > limit || h > limit) {
        const double scale = double(limit) / std::max(w, h);
        w = int(w * scale);
        h = int(h * scale);
    }
    w = std::max(w, 0);
    h = std::max(h, 0);
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4, 0);

    // The picture at (x w, y h) with size (width w, height h), clipped to the buffer.
    const int drawWidth = int(rect.width() * w), drawHeight = int(rect.height() * h);
    // Rounded down rather than towards zero, since a rectangle wider than the picture starts at a
    // negative position.
    const int left = int(std::floor(rect.minX() * w)), top = int(std::floor(rect.minY() * h));
    if (drawWidth > 0 && drawHeight > 0 && !image.isEmpty()) {
        std::vector<std::uint8_t> drawn =
            platform::drawImage(image, drawWidth, drawHeight, platform::BitmapLayout::Rgba8Premultiplied);
        // Only the columns inside the buffer are copied. For w = 800 and the rectangle (-0.0625,
        // 0, 1.125, 1), left is -50 and drawWidth 900, so x0 is 0, x1 is 800 and columns 50 to 849
        // of the drawn picture are used. Pixels outside the rectangle stay transparent black.
        const int x0 = std::max(0, left), x1 = std::min(w, left + drawWidth);
        for (int y = std::max(0, top); y < std::min(h, top + drawHeight) && x1 > x0; ++y)
            std::copy_n(drawn.data() + (std::size_t(y - top) * drawWidth + (x0 - left)) * 4, std::size_t(x1 - x0) * 4,
                        pixels.data() + (std::size_t(h - 1 - y) * w + x0) * 4);
    }
    pixels_ = std::move(pixels);
    pixelWidth_ = w;
    pixelHeight_ = h;
    // The move has replaced the buffer, so the base class needs the new address; an empty picture
    // is passed as null.
    setSourceData(pixels_.empty() ? nullptr : pixels_.data(), w, h, w);
    setSourceSize(w, h);
}

fs::path ImageSource::directory() { return platform::Directories::applicationSupport(); }

bool ImageSource::writeImage(const platform::Image& image) {
    const fs::path target = directory() / fileName;
    // Written beside the target and then renamed over it, so that a write that fails halfway
    // leaves the previous picture intact.
    const fs::path temporary = directory() / (std::string(fileName) + ".part");
    if (!platform::writeJpegWithProperties(image, metadata(), fileQuality, temporary)) return false;
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

void ImageSource::load() {
    auto bytes = platform::ImageCodec::readFile(directory() / fileName);
    std::optional<platform::Image> image;
    if (bytes) image = platform::ImageCodec::decode(*bytes);
    if (!image) {
        // Nothing to show; trying again on every pass would not change that.
        setMetadata({});
        setSourceSize(0, 0);
        setLoaded(true);
        return;
    }
    // The properties come from the file's bytes, since the decoded image is only used for its
    // pixels here.
    setMetadata(platform::readImageProperties(*bytes));
    loadImage(*image, platform::Rect::make(0, 0, 1, 1));
}

void ImageSource::loadTexture() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth_, pixelHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels_.empty() ? nullptr : pixels_.data());
    setSourceData(pixels_.empty() ? nullptr : pixels_.data(), pixelWidth_, pixelHeight_, pixelWidth_);
    setOffsets(0, 1, 2);
    calcAverage();
    // Also serves as pictureVersion(), so each upload marks the picture as new to whoever compares
    // versions.
    ++textureUploads_;
}

void ImageSource::uploadPixels() {
    withGL(view(), [this] {
        if (textureName() == 0) setTextureName(createGLTexture());
        loadTexture();
    });
    // Set even when no context was available and the upload was skipped; the pixels are then held
    // on the CPU side only.
    setLoaded(true);
}

bool ImageSource::loadImageFromData(std::span<const std::uint8_t> data) {
    auto animated = platform::AnimatedImage::decode(data, platform::defaultImagePixelLimit);
    if (!animated || animated->frameCount() == 0) return false;
    // The first frame is decoded before any member changes, so unreadable data leaves the current
    // picture as it was.
    auto poster = animated->frame(0);
    if (!poster) return false;
    {
        std::lock_guard lock(mutex_);
        animatedImage_ = animated;
    }
    currentFrameIndex_ = 0;
    lastTime_ = platform::Clock::current().now();
    loadDataForImage(*poster, platform::Rect::make(0, 0, 1, 1));
    uploadPixels();
    // Tells showFrame() that frame 0 is already in the texture, which spares the first display() a
    // second upload.
    uploadedFrameIndex_ = 0;
    return true;
}

void ImageSource::loadImage(const platform::Image& image, platform::Rect rect) {
    loadDataForImage(image, rect);
    uploadPixels();
    // A still matches no frame index, so a later showFrame() cannot mistake it for an animation
    // frame.
    uploadedFrameIndex_.reset();
}

void ImageSource::updatePresentationTime() {
    auto writer = videoWriter();
    if (!captureSession()) {
        auto movie = std::dynamic_pointer_cast<KZVideoWriter>(writer);
        const double seconds = movie ? movie->recordTime() : 0.0;
        // Counted in 600ths of a second, so 1.5 s of recording becomes 900. Without a movie writer
        // the time is 0.
        setVideoPresentationTime(platform::MediaTime::make(std::int64_t(std::llround(seconds * 600)), 600));
    }
    // Comes last so that the writer's audio time, once there is one, replaces the time set above
    // and the picture follows the sound.
    if (auto audio = std::dynamic_pointer_cast<RecordingAudioInterface>(writer); audio && audio->hasAudioTime())
        setVideoPresentationTime(audio->audioTime());
}

void ImageSource::advanceAnimation(double elapsed) {
    std::shared_ptr<platform::AnimatedImage> animated;
    {
        // The lock covers only the copy of the pointer; the copy keeps the animation alive while
        // its frames are decoded and uploaded without the mutex.
        std::lock_guard lock(mutex_);
        animated = animatedImage_;
    }
    if (!animated || animated->frameCount() == 0) return;
    const std::uint64_t count = animated->frameCount();
    // The index can be set from outside, so it may lie past the end of this animation.
    if (currentFrameIndex_ >= count) currentFrameIndex_ = 0;
    auto delay = animated->frameDelay(currentFrameIndex_);
    // A frame that reports no delay is passed over without being shown, one per pass, and this
    // pass's time is not counted.
    if (!delay) {
        currentFrameIndex_ = (currentFrameIndex_ + 1) % count;
        return;
    }
    if (!showFrame(*animated, currentFrameIndex_)) return;  // not decoded yet: the previous frame stays
    const double d = usableDelay(*delay);
    accumulator_ += elapsed;
    // A late pass may step over several frames: with a delay of 0.1, 0.05 saved up and 0.27
    // elapsed, 0.32 moves the index on by three and leaves 0.02. The delay of the frame just shown
    // is used for all the steps, and the new index is drawn on the next pass.
    while (accumulator_ >= d) {
        accumulator_ -= d;
        currentFrameIndex_ = (currentFrameIndex_ + 1) % count;
    }
}

bool ImageSource::showFrame(const platform::AnimatedImage& animated, std::uint64_t index) {
    // Most passes fall within one frame's delay: drawing and uploading it again would change nothing.
    if (uploadedFrameIndex_ == index && textureName() != 0) return true;
    auto frame = animated.frame(index);
    if (!frame) return false;
    loadDataForImage(*frame, platform::Rect::make(0, 0, 1, 1));
    if (textureName() == 0) setTextureName(createGLTexture());
    loadTexture();
    uploadedFrameIndex_ = index;
    return true;
}

void ImageSource::display() {
    if (!animating()) return;
    updatePresentationTime();
    auto v = view();
    if (!v || !v->context()) return;
    platform::GLLock lock(*v->context());
    const double now = platform::Clock::current().now();
    // A lastTime_ of 0 means no earlier pass, so the first one counts no time instead of the whole
    // clock reading.
    const double elapsed = lastTime_ == 0 ? 0 : now - lastTime_;
    lastTime_ = now;
    advanceAnimation(elapsed);
    // Called with the lock still held and after the new frame is in the texture, so the base class
    // draws this pass's picture.
    MicrophoneSource::display();
}

bool ImageSource::hasMotion() const {
    std::lock_guard lock(mutex_);
    return animatedImage_ != nullptr;
}

Source::Metadata ImageSource::metadata() const {
    std::lock_guard lock(mutex_);
    return metadata_;
}

void ImageSource::setMetadata(const Metadata& metadata) {
    Metadata stored = metadata;
    // The entries are removed from a local copy before the mutex is taken, so the lock is held
    // only for the move.
    stored.erase(platform::ImagePropertyKey::orientation);
    stored.erase(platform::ImagePropertyKey::tiffOrientation);
    std::lock_guard lock(mutex_);
    metadata_ = std::move(stored);
}
