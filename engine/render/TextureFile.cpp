/*
 * Shares one texture per file name, decodes its picture during the load and steps through GIF
 * frames in update. The load and update may run on different threads and meet at the animation
 * state under the texture lock. Each update first uploads the frame chosen earlier, then adds the
 * elapsed time and chooses the next, so a newly chosen frame reaches GL one update later.
 */
#include "engine/render/TextureFile.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <typeinfo>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFunctions.h"
#include "platform/gl/GLContext.h"
#include "platform/media/AnimatedImage.h"
#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/Clock.h"
#include "platform/services/CrashReporter.h"

namespace {

std::filesystem::path resolvePath(const std::string& file)
{
    if (!file.empty() && file.front() == '/')
        return file;
    return platform::BundleResources::pathFor(file);
}

} // namespace

TextureFile::TextureFile(std::string file) : file_(std::move(file))
{
    setSynchronous(false);
}

std::shared_ptr<TextureFile> TextureFile::cachedTextureFile(const std::string& file)
{
    auto cache = TextureCache::theCache();
    std::shared_ptr<platform::GLContext> context = cache ? cache->context() : nullptr;
    // Taken before findOrAdd because cache->add takes the GL lock inside it; the opposite order on
    // another thread could deadlock.
    if (context)
        context->lock();
    // Finding and registering happen under one lock, so two threads asking for the same new
    // file cannot register it twice.
    static std::mutex findOrAdd;
    std::shared_ptr<TextureFile> found;
    {
        std::lock_guard<std::mutex> lock(findOrAdd);
        if (cache) {
            for (const auto& texture : cache->textures()) {
                // The exact type is compared, so a subclass object for the same file is not handed
                // out as a plain TextureFile.
                if (typeid(*texture) == typeid(TextureFile)) {
                    auto candidate = std::static_pointer_cast<TextureFile>(texture);
                    // Names are compared as given, not as resolved paths, so two spellings of one
                    // file make two textures.
                    if (candidate->file() == file) {
                        found = candidate;
                        break;
                    }
                }
            }
        }
        // Without a cache there is nothing to search, and each call makes a new texture.
        if (!found) {
            found = std::make_shared<TextureFile>(file);
            if (cache)
                cache->add(found);
        }
    }
    if (context)
        context->unlock();
    return found;
}

std::string TextureFile::description() const
{
    return "TextureFile " + file_;
}

double TextureFile::retryDelayAfterFailure(int consecutiveFailures)
{
    // Failures 1 to 6 give 1, 2, 4, 8, 16 and 32 seconds, the last cut to 30. The clamp also keeps
    // the shift small however long the run of failures.
    const int doublings = std::clamp(consecutiveFailures - 1, 0, 5);
    return std::min(static_cast<double>(1 << doublings), 30.0);
}

bool TextureFile::load()
{
    const std::filesystem::path path = resolvePath(file_);
    // This text is reported when the path comes back empty and no reader or decoder has run.
    std::string error = "no such name in the bundle";
    std::optional<std::vector<std::uint8_t>> bytes;
    if (!path.empty())
        bytes = platform::ImageCodec::readFile(path, &error);
    std::optional<platform::Image> still;
    std::shared_ptr<platform::AnimatedImage> animation;
    if (bytes) {
        if (platform::ImageCodec::detectFormat(*bytes) == platform::ImageFormat::Gif) {
            animation = platform::AnimatedImage::decode(*bytes, platform::defaultImagePixelLimit, &error);
            if (animation)
                still = animation->frame(0);
        } else {
            platform::DecodeOptions options;
            options.fitSide = maxTextureSide;
            still = platform::ImageCodec::decode(*bytes, options, &error);
        }
    }
    if (!still) {
        platform::CrashReporter::shared().debugLog("TextureFile: cannot load " + file_ + ": " + error);
        // Returning false makes finishLoading count the failure and start the retry wait.
        return false;
    }

    // Runs before the texture lock is taken, because it takes the GL lock and that one must come
    // first.
    loadImage(*still);
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    // A GIF with a single frame is kept as a still picture, so update has nothing to step.
    animatedImage_ = animation && animation->frameCount() > 1 ? animation : nullptr;
    currentFrameIndex_ = 0;
    uploadedFrameIndex_ = 0;
    accumulator_ = 0;
    // Starting the clock here keeps time spent before the load out of the first frame's delay.
    lastTime_ = platform::Clock::current().now();
    return true;
}

void TextureFile::update()
{
    GLScope gl(*this);
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    // Also stops stepping between the upload in load and finishLoading, while the texture still
    // counts as loading.
    if (!loadedCheck())
        return;
    const double now = platform::Clock::current().now();
    const double previous = lastTime_;
    // Stored before the early returns, so time passed during a skipped update is not charged to a
    // later frame.
    lastTime_ = now;
    if (!animatedImage_)
        return;
    const std::uint64_t count = animatedImage_->frameCount();
    const auto delay = animatedImage_->frameDelay(currentFrameIndex_);
    // A frame with no delay available is passed over without being uploaded, one frame per update.
    if (!delay) {
        currentFrameIndex_ = (currentFrameIndex_ + 1) % count;
        return;
    }
    // Covers both a step made by an earlier update and an index set from outside. If the frame
    // cannot be had, the old picture stays and the next update tries again.
    if (currentFrameIndex_ != uploadedFrameIndex_) {
        const auto frame = animatedImage_->frame(currentFrameIndex_);
        if (!frame)
            return;
        loadImage(*frame);
        uploadedFrameIndex_ = currentFrameIndex_;
    }
    // A previous time of 0 means no earlier reading, so it adds nothing.
    accumulator_ += previous == 0 ? 0.0 : now - previous;
    const double shown = *delay <= shortestFrameDelay ? substituteFrameDelay : *delay;
    if (accumulator_ >= shown) {
        // Whole frames due at once (after a pause the accumulator may hold many).
        const double steps = std::floor(accumulator_ / shown);
        // With 0.35 s held and 0.1 s a frame, steps is 3 and 0.05 s remains; from frame 4 of 5 the
        // index becomes (4 + 3) % 5 = 2.
        accumulator_ -= steps * shown;
        // Rounding in the division can leave one whole delay behind, which is spent here as an
        // extra step; rounding the other way leaves a tiny negative, raised to 0 below.
        if (accumulator_ >= shown) {
            accumulator_ -= shown;
            currentFrameIndex_ = (currentFrameIndex_ + 1) % count;
        }
        accumulator_ = std::max(accumulator_, 0.0);
        // fmod brings steps below the frame count before the cast, so a huge value after a long
        // pause still fits the integer.
        currentFrameIndex_ = (currentFrameIndex_ + static_cast<std::uint64_t>(std::fmod(steps, static_cast<double>(count)))) % count;
    }
}

bool TextureFile::animated() const
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    return animatedImage_ != nullptr;
}

std::uint64_t TextureFile::currentFrameIndex() const
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    return currentFrameIndex_;
}

void TextureFile::setCurrentFrameIndex(std::uint64_t index)
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    // Only records the choice; the next update sees that it differs from uploadedFrameIndex_ and
    // uploads it.
    currentFrameIndex_ = index;
}

double TextureFile::accumulator() const
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    return accumulator_;
}

void TextureFile::setAccumulator(double seconds)
{
    std::lock_guard<std::recursive_mutex> lock(textureLock());
    accumulator_ = seconds;
}
