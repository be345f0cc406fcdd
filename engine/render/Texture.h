#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/TextureInterface.h"

namespace platform {
struct Image;
class GLContext;
}
class TextureCache;

// One GL texture, registered in the TextureCache and loaded lazily: the first `name` (or
// `loaded`) starts the load, either at once on the asking thread (synchronous) or on the
// cache's "texture queue"; until an asynchronous load has finished the texture answers name 0.
// A flush frees the GL texture and the pixel copy; the next `name` loads it again.
//
// States: unloaded -> loading -> loaded (or back to unloaded when `load` fails).
// Locks: the GL lock (the cache's context) before the texture's own lock, never the other way.
// Textures live in std::shared_ptr (asynchronous loads keep them alive).
class Texture : public TextureInterface, public std::enable_shared_from_this<Texture> {
public:
    Texture();
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The kind's way of making its content, run by performLoad. Here: a GL name from
    // createGLTexture (kept when the texture already has one).
    virtual bool load();
    // Frees the GL texture and the pixel copy, unless a load is under way.
    virtual void flush();
    // Runs load and records its result.
    virtual void performLoad();
    virtual std::string description() const;

    // Marks the texture in use and answers its GL name when loaded (starting a load if needed), else 0.
    unsigned name() override;
    // The GL name when loaded and no load is under way, else 0; never starts a load.
    unsigned nameCheck();
    // Loaded and not loading; never starts a load.
    bool loadedCheck();
    // The lazy-load state machine: answers whether the texture can be drawn now and starts a
    // load when it is unloaded. A synchronous texture answers true once its load has run, even a
    // failed one.
    bool loaded() override;
    void update() override {}

    // Draws the picture upright, at most 2048 pixels a side, at `bitsPerPixel` bytes a pixel and
    // uploads it on texture unit 1 under the GL lock. Sets `average` and `aspectRatio`.
    void loadImage(const platform::Image& image);
    // Mean of r + g + b over every 6th column and 8th row of the central ninth, as 0..1.
    void calcAverage(const std::uint8_t* rgba, int width, int height);
    // Uploads RGBA pixels to this texture on unit 1 (made first when needed). Takes no lock:
    // the caller draws under the GL lock already. Leaves `aspectRatio` as it is.
    void loadWithPixels(const std::uint8_t* rgba, int width, int height);

    std::shared_ptr<TextureCache> cache() const;
    void setCache(const std::weak_ptr<TextureCache>& cache);
    bool synchronous() const { return synchronous_; }
    void setSynchronous(bool synchronous) { synchronous_ = synchronous; }
    bool inUse() const { return inUse_; }
    void setInUse(bool inUse) { inUse_ = inUse; }
    int bitsPerPixel() const override { return bitsPerPixel_; }
    void setBitsPerPixel(int bytesPerPixel) override { bitsPerPixel_ = bytesPerPixel; }
    float aspectRatio() const override { return aspectRatio_; }
    float average() const override { return average_; }
    bool saveData() const { return saveData_; }
    void setSaveData(bool saveData) { saveData_ = saveData; }
    bool preserve() const { return preserve_; }
    void setPreserve(bool preserve) { preserve_ = preserve; }
    // The CPU copy of the pixels as uploaded; empty when none is kept.
    const std::vector<std::uint8_t>& data() const { return data_; }
    bool loading() const;
    // Loads that have failed in a row since the last success or flush.
    int failures() const;
    // Pixel size of the last upload (0 before any).
    int width() const { return width_; }
    int height() const { return height_; }

    // A new synchronous 4-byte texture registered in TextureCache::theCache.
    static std::shared_ptr<Texture> cachedTexture();

protected:
    // Holds the GL lock of the cache's context for a scope; without a cache (or context) it holds
    // nothing and GL goes to whatever context the caller has current.
    class GLScope {
    public:
        explicit GLScope(const Texture& texture);
        ~GLScope();
        GLScope(const GLScope&) = delete;
        GLScope& operator=(const GLScope&) = delete;

    private:
        std::shared_ptr<platform::GLContext> context_;
    };

    std::recursive_mutex& textureLock() const { return lock_; }
    unsigned glName() const { return name_; }
    void setGLName(unsigned name) { name_ = name; }
    void setAspectRatio(float aspectRatio) { aspectRatio_ = aspectRatio; }
    void setAverage(float average) { average_ = average; }
    void setUploadedSize(int width, int height);
    std::vector<std::uint8_t>& mutableData() { return data_; }
    // Marks the end of a load done outside performLoad (a load finished on another thread).
    void finishLoading(bool succeeded);

    // Seconds before a failed load may run again, given how many loads in a row have failed;
    // 0 (here) retries at the next use. A flush lifts any wait.
    virtual double retryDelayAfterFailure(int /*consecutiveFailures*/) { return 0.0; }

private:
    void recordFailure();

    mutable std::recursive_mutex lock_;
    std::weak_ptr<TextureCache> cache_;
    std::atomic<unsigned> name_{0};
    bool loading_ = false;      // guarded by lock_
    bool loaded_ = false;       // guarded by lock_
    double retryNotBefore_ = 0; // guarded by lock_
    int failures_ = 0;          // guarded by lock_
    std::atomic<bool> synchronous_{true};
    std::atomic<bool> inUse_{false};
    std::atomic<bool> saveData_{false};
    std::atomic<bool> preserve_{false};
    std::atomic<int> bitsPerPixel_{4};
    std::atomic<float> aspectRatio_{1.0f};
    std::atomic<float> average_{0.0f};
    std::atomic<int> width_{0};
    std::atomic<int> height_{0};
    std::vector<std::uint8_t> data_;
};
