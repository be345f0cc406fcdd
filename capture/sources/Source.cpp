#include "capture/sources/Source.h"

#include "capture/sources/FaceDetection.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/VideoWriterInterface.h"
#include "engine/render/GLViewInterface.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gl/GLLock.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTextureCache.h"
#include "platform/runloop/DisplayLink.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Semaphore.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cmath>
#include <limits>

VANTOR_REGISTER_ROOT_CLASS(Source);

namespace {

std::atomic<int> deliveredFrames{0};
std::atomic<bool> photoPromptWasShown{false};
std::atomic<bool> audioPromptWasShown{false};

// Far enough outside that one wrap cannot bring it back.
constexpr int outsideCoordinate = std::numeric_limits<int>::min() / 2;

// Truncates toward zero like the pixel lookup expects, without the undefined behaviour of casting
// a NaN or an out-of-range float to int.
int truncatedCoordinate(float normalised, int size) {
    const double scaled = double(normalised) * size;
    if (!std::isfinite(scaled) || scaled <= -2.0 * size || scaled >= 2.0 * size) return outsideCoordinate;
    return static_cast<int>(scaled);
}

int wrappedOnce(int value, int size) {
    if (value < 0) return value + size;
    if (value >= size) return value - size;
    return value;
}

} // namespace

Source::Source() = default;

Source::~Source() { deleteOwnTexture(); }

void Source::encodeWithCoder(platform::KeyedArchiver&) const {}

bool Source::initWithCoder(platform::KeyedUnarchiver&) { return true; }

void Source::deleteOwnTexture() {
    const unsigned name = textureName_.exchange(0);
    if (name == 0) return;
    auto view = this->view();
    if (!view || !view->context()) return;
    platform::GLLock lock(*view->context());
    glDeleteTextures(1, &name);
}

void Source::start() {
    if (animating_) return;
    std::weak_ptr<Source> weakSelf = weak_from_this();
    displayLink_ = std::make_unique<platform::DisplayLink>([weakSelf] {
        if (auto self = weakSelf.lock()) self->queueDisplay();
    });
    animating_ = true;
}

void Source::stop() {
    if (!animating_) return;
    if (auto view = this->view(); view && view->context()) {
        platform::GLLock lock(*view->context());
        flushTexture();
    }
    if (displayLink_) displayLink_->invalidate();
    displayLink_.reset();
    animating_ = false;
}

void Source::restartSession() {
    if (!restartSession_) return;
    platform::CrashReporter::shared().leaveBreadcrumb("restartSession");
    restartSession_ = false;
    stop();
    start();
}

void Source::queueDisplay() {
    if (!animating_) return;
    if (restartSession_) {
        std::weak_ptr<Source> weakSelf = weak_from_this();
        platform::dispatchAsyncMain([weakSelf] {
            if (auto self = weakSelf.lock()) self->restartSession();
        });
    }
    auto handler = SourceHandler::theHandler();
    auto view = this->view();
    if (handler->recording() && view && view->shouldSkipFrameWhenRecording()) return;
    // Never a backlog: a tick that finds a pass (or a camera frame) in flight is dropped.
    if (!handler->displaySemaphore().tryWait()) return;
    auto self = shared_from_this();
    handler->dispatchQueue().async([self, handler]() mutable {
        self->display();
        handler->displaySemaphore().signal();
        // A restored handler may have replaced this one meanwhile; its last reference must not
        // go on its own queue, which cannot join itself, so it is let go on the main thread.
        platform::dispatchAsyncMain([last = std::move(handler)] {});
    });
}

void Source::load() { loaded_ = true; }

void Source::display() {
    if (!animating_) return;
    auto view = this->view();
    if (!view || !view->context()) return;
    platform::GLLock lock(*view->context());
    if (!loaded_) load();
    if (skipBlankFrame()) return;
    renderPass(false);
    ++frameNumber_;
}

bool Source::renderPass(bool forPicture) {
    auto view = this->view();
    // Effects that follow faces ask afresh in every pass they draw.
    if (SourceHandler::currentMainSource()) SourceHandler::theHandler()->setNeedFaceDetection(false);
    if (!view || !view->startFrameForPicture(forPicture)) return false;
    view->drawFrame();
    lookForFacesIfAsked();
    view->presentFrame();
    return true;
}

void Source::lookForFacesIfAsked() {
    // Without a handler nobody can have asked (the effects ask through it).
    if (!SourceHandler::currentMainSource()) return;
    auto handler = SourceHandler::theHandler();
    if (!detectsFaces_ || !handler->needFaceDetection() || handler->mainSource().get() != this || !sourceData_)
        return;
    // A picture already looked at holds the same faces.
    if (facesLookedFor_ == pictureVersion()) return;
    if (!faceDetection_) faceDetection_ = std::make_unique<FaceDetection>();
    const FaceDetection::Pixels pixels{sourceData_, dataWidth_, dataHeight_, dataRowSkip_, redOffset_, greenOffset_,
                                       blueOffset_, dataRowsBottomFirst(), sourceWidth_, sourceHeight_};
    // The effects take a still picture's faces as counted up from its bottom row and any other
    // source's as counted down from the top of its texture, as a camera's frames are stored; a
    // texture stored the other way round has its faces counted the other way.
    const bool countFromTop = dataRowsBottomFirst() != isImage();
    const int height = sourceHeight_;
    // Only faces with both eyes come back; none found leaves the list empty, so followers stay put.
    auto found = [weakSelf = weak_from_this(), countFromTop, height](std::vector<platform::FaceFeature> faces) {
        if (countFromTop) faces = FaceDetection::countedFromTop(std::move(faces), height);
        if (auto self = weakSelf.lock()) self->setFaceFeatures(std::move(faces));
    };
    if (faceDetection_->offer(pixels, std::move(found))) facesLookedFor_ = pictureVersion();
}

void Source::finishFaceDetection() {
    if (faceDetection_) faceDetection_->drain();
}

void Source::loadMatrix(std::array<float, 9>& matrix, platform::Size) {
    matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

std::uint8_t* Source::getPixelAtX(float x, float y) const {
    if (!sourceData_ || dataWidth_ <= 0 || dataHeight_ <= 0) return nullptr;
    int px = wrappedOnce(truncatedCoordinate(x, dataWidth_), dataWidth_);
    int py = wrappedOnce(truncatedCoordinate(y, dataHeight_), dataHeight_);
    if (px < 0 || px >= dataWidth_ || py < 0 || py >= dataHeight_) px = py = 0;
    return sourceData_ + (std::size_t(py) * dataRowSkip_ + px) * 4;
}

void Source::processSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer, bool forPicture) {
    gotStillFrame_ = forPicture;
    auto handler = SourceHandler::theHandler();
    handler->setNeedFaceDetection(false);
    auto view = this->view();
    if (!view || !view->context()) return;
    if (handler->recording() && view->shouldSkipFrameWhenRecording()) return;

    platform::GLLock lock(*view->context());
    flushTexture();
    if (!uploadSampleBuffer(sampleBuffer)) return;
    calcAverage();
    if (view->startFrameForPicture(forPicture)) {
        view->drawFrame();
        lookForFacesIfAsked();
        // A picture pass hands its pixels over before presenting; the still's buffer is not needed.
        if (forPicture) flushTexture();
        view->presentFrame();
    }
    ++frameNumber_;
    // The pixels stay in use as sourceData until the next flush, but the pixel lock is let go on
    // the thread that took it: a mutex may not be released by another thread (stop runs on main).
    unlockImageBuffer();
}

void Source::unlockImageBuffer() {
    if (!imageBufferLocked_) return;
    imageBufferLocked_ = false;
    imageBuffer_->unlockBaseAddress();
}

bool Source::uploadSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer) {
    if (!sampleBuffer || !sampleBuffer->imageBuffer()) return false;
    storedSampleBuffer_ = sampleBuffer;
    imageBuffer_ = sampleBuffer->imageBuffer();
    imageBuffer_->lockBaseAddress();
    imageBufferLocked_ = true;
    const int width = imageBuffer_->width();
    const int height = imageBuffer_->height();

    glActiveTexture(GL_TEXTURE0);
    sampleBufferTexture_ = textureCache().createTextureFromImage(*imageBuffer_, GL_TEXTURE_2D, GL_RGBA, width, height,
                                                                 GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0);
    if (!sampleBufferTexture_) {
        unlockImageBuffer();
        return false;
    }
    if (const unsigned own = textureName_.exchange(0); own != 0) glDeleteTextures(1, &own);
    glBindTexture(GL_TEXTURE_2D, sampleBufferTexture_->name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    sourceData_ = imageBuffer_->baseAddress(0);
    sourceWidth_ = dataWidth_ = width;
    sourceHeight_ = dataHeight_ = height;
    dataRowSkip_ = static_cast<int>(imageBuffer_->bytesPerRow(0) / 4);
    return true;
}

platform::VideoTextureCache& Source::textureCache() {
    // Kept for the whole run: its texture names die with the context at exit.
    static auto* cache = new platform::VideoTextureCache();
    return *cache;
}

void Source::flushTexture() {
    if (!imageBuffer_) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    unlockImageBuffer();
    sampleBufferTexture_.reset();
    textureCache().flush();
    storedSampleBuffer_.reset();
    imageBuffer_.reset();
    sourceData_ = nullptr;
}

void Source::calcAverage() {
    if (!sourceData_) return;
    const int x0 = dataWidth_ / 3, x1 = 2 * (dataWidth_ / 3);
    const int y0 = dataHeight_ / 3, y1 = 2 * (dataHeight_ / 3);
    std::uint64_t sum = 0;
    int samples = 0;
    for (int y = y0; y < y1; y += 8) {
        const std::uint8_t* row = sourceData_ + std::size_t(y) * dataRowSkip_ * 4;
        for (int x = x0; x < x1; x += 6) {
            const std::uint8_t* pixel = row + std::size_t(x) * 4;
            sum += pixel[0] + pixel[1] + pixel[2];
            ++samples;
        }
    }
    // A picture under 3 pixels a side has no middle third to sample; it keeps its last average.
    if (samples == 0) return;
    average_ = float(double(sum) / (double(samples) * 765.0));
}

void Source::startFrame() { fillerFrame_ = false; }

void Source::startRecording() { readyToRecord_ = true; }

void Source::setCaptureAudio(bool captureAudio) {
    storeCaptureAudio(captureAudio);
    platform::NotificationCenter::defaultCenter().post("audioCaptureStartedStopped");
}

void Source::storeCaptureAudio(bool captureAudio) { captureAudio_ = captureAudio; }

// No permission service exists on Linux: the library always answers authorised, so the
// microphone prompt follows at once, and the other states have nothing to ask.
void Source::askForAuthorization() {
    if (photoPromptWasShown) return;
    if (platform::photoLibraryAuthorizationStatus() == platform::PhotoLibraryAuthorization::Authorized)
        askForAudioAccess();
}

// Only an audio session that reports a record permission can leave it undetermined and need a
// prompt; ours reports none, so nothing is asked and no prompt counts as shown.
void Source::askForAudioAccess() {
    if (audioPromptWasShown || !platform::supportsRecordPermission()) return;
}

platform::Size Source::stillSize() const { return {float(sourceWidth_), float(sourceHeight_)}; }

void Source::getTextureInfo(float info[3], platform::Size) const {
    const float w = float(sourceWidth_), h = float(sourceHeight_);
    float xScale = 1, yScale = 1;
    // Without a picture both scales stay 1 rather than divide by zero.
    if (w > 0 && h > 0) {
        if (w > h) xScale = w / h;
        else yScale = h / w;
    }
    if (dataRotated_) std::swap(xScale, yScale);
    info[0] = xScale;
    info[1] = yScale;
    info[2] = average_;
}

float Source::aspectRatio() const {
    const float w = float(sourceWidth_), h = float(sourceHeight_);
    if (!(w > 0 && h > 0)) return 1.0f;
    return dataRotated_ ? h / w : w / h;
}

std::shared_ptr<GLViewInterface> Source::view() const {
    std::lock_guard lock(mutex_);
    return view_;
}

void Source::setView(std::shared_ptr<GLViewInterface> view) {
    std::lock_guard lock(mutex_);
    view_ = std::move(view);
}

std::shared_ptr<VideoWriterInterface> Source::videoWriter() const {
    std::lock_guard lock(mutex_);
    return videoWriter_;
}

void Source::setVideoWriter(std::shared_ptr<VideoWriterInterface> writer) {
    std::lock_guard lock(mutex_);
    videoWriter_ = std::move(writer);
}

platform::MediaTime Source::videoPresentationTime() const {
    std::lock_guard lock(mutex_);
    return videoPresentationTime_;
}

void Source::setVideoPresentationTime(platform::MediaTime time) {
    std::lock_guard lock(mutex_);
    videoPresentationTime_ = time;
}

std::vector<platform::FaceFeature> Source::faceFeatures() const {
    std::lock_guard lock(mutex_);
    return faceFeatures_;
}

void Source::setFaceFeatures(std::vector<platform::FaceFeature> faces) {
    std::lock_guard lock(mutex_);
    faceFeatures_ = std::move(faces);
}

platform::Size Source::stillSizeNeeded() const {
    std::lock_guard lock(mutex_);
    return stillSizeNeeded_;
}

void Source::setStillSizeNeeded(platform::Size size) {
    std::lock_guard lock(mutex_);
    stillSizeNeeded_ = size;
}

void Source::countDeliveredFrame() { ++deliveredFrames; }
int Source::takeDeliveredFrameCount() { return deliveredFrames.exchange(0); }

bool Source::photoPromptShown() { return photoPromptWasShown; }
bool Source::audioPromptShown() { return audioPromptWasShown; }
void Source::resetPromptFlagsForTesting() {
    photoPromptWasShown = false;
    audioPromptWasShown = false;
}

void Source::setOffsets(int red, int green, int blue) {
    redOffset_ = red;
    greenOffset_ = green;
    blueOffset_ = blue;
}

void Source::setSourceData(std::uint8_t* data, int width, int height, int rowSkip) {
    sourceData_ = data;
    dataWidth_ = width;
    dataHeight_ = height;
    dataRowSkip_ = rowSkip;
}

void Source::setSourceSize(int width, int height) {
    sourceWidth_ = width;
    sourceHeight_ = height;
}
