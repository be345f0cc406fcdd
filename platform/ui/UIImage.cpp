/*
 * Loads pictures from the bundle or a file and gives their size in points. Bundle pictures go
 * through a cache shared by all threads, while the other two ways of making a picture bypass it.
 */
#include "platform/ui/UIImage.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"

namespace platform {

namespace {

// Held for each access to the cache, but not while a picture decodes.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<UIImage>, std::less<>>& namedCache() {
    static std::map<std::string, std::shared_ptr<UIImage>, std::less<>> cache;
    return cache;
}

// Only a dot after the last slash counts: "icons.v2/star" has no extension.
bool hasExtension(std::string_view name) {
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// The exact name is tried before the one with ".png". A file that exists but cannot be decoded
// ends the search.
std::shared_ptr<UIImage> load(std::string_view name) {
    std::vector<std::string> candidates{std::string(name)};
    if (!hasExtension(name)) candidates.push_back(std::string(name) + ".png");
    for (const std::string& candidate : candidates) {
        std::filesystem::path path = BundleResources::pathFor(candidate);
        std::error_code error;
        if (path.empty() || !std::filesystem::is_regular_file(path, error)) continue;
        std::string message;
        auto decoded = ImageCodec::decodeFile(path, {}, &message);
        if (!decoded) {
            std::fprintf(stderr, "UIImage: cannot decode \"%s\": %s\n", candidate.c_str(), message.c_str());
            return nullptr;
        }
        return std::make_shared<UIImage>(std::make_shared<const Image>(std::move(*decoded)), 1.0f);
    }
    std::fprintf(stderr, "UIImage: no picture named \"%.*s\" in the bundle\n", int(name.size()), name.data());
    return nullptr;
}

} // namespace

// A scale of zero or less becomes 1, so size() can divide by it.
UIImage::UIImage(std::shared_ptr<const Image> image, float scale)
    : image_(std::move(image)), scale_(scale > 0 ? scale : 1) {}

std::shared_ptr<UIImage> UIImage::named(std::string_view name) {
    {
        std::lock_guard lock(cacheMutex);
        auto found = namedCache().find(name);
        if (found != namedCache().end()) return found->second;
    }
    // Decoding runs unlocked, so other names are not held up. Two threads may decode the same
    // picture; emplace keeps the first and both callers get that one. A failure is not remembered,
    // so the next call tries again.
    auto image = load(name);
    if (!image) return nullptr;
    image->name_ = std::string(name);
    std::lock_guard lock(cacheMutex);
    return namedCache().emplace(std::string(name), image).first->second;
}

std::shared_ptr<UIImage> UIImage::withImage(Image image, float scale) {
    if (image.isEmpty()) return nullptr;
    return std::make_shared<UIImage>(std::make_shared<const Image>(std::move(image)), scale);
}

std::shared_ptr<UIImage> UIImage::imageImmediateLoadWithContentsOfFile(const std::filesystem::path& path, int fitSide) {
    DecodeOptions options;
    options.fitSide = fitSide > 0 ? fitSide : 0;
    auto image = ImageCodec::decodeFile(path, options);
    if (!image) return nullptr;
    return withImage(std::move(*image));
}

void UIImage::clearNamedCache() {
    std::lock_guard lock(cacheMutex);
    // Pictures still held elsewhere live on through their shared pointers.
    namedCache().clear();
}

// A stored 4000 × 3000 picture at scale 2 is 2000 × 1500 points, or 1500 × 2000 when its
// orientation turns it on its side.
Size UIImage::size() const {
    if (!image_) return {};
    float w = float(image_->width) / scale_;
    float h = float(image_->height) / scale_;
    return orientationSwapsAxes(image_->orientation) ? Size{h, w} : Size{w, h};
}

} // namespace platform
