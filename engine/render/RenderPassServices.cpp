#include "engine/render/RenderPassServices.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "platform/gl/GLContext.h"
#include "platform/runloop/SerialQueue.h"

#include <algorithm>

namespace {

// A texture that another one needs first (a look baked from a file) loads in the second round.
constexpr int loadRounds = 4;

} // namespace

RenderPassServices::RenderPassServices(const std::shared_ptr<platform::GLContext>& context)
    : cache_(TextureCache::create(context)) {}

// A load still running once the services are gone would upload into a context that its owner is
// about to let go of, or, at the end of a program, run on while the GL library tears itself down.
RenderPassServices::~RenderPassServices() { waitForTextureLoads(); }

void RenderPassServices::beginPass() {
    if (auto cache = TextureCache::theCache()) cache->clearInUse();
    RenderTexture::markScratchBuffersUnused();
}

void RenderPassServices::waitForTextureLoads() const {
    const auto context = cache_->context();
    const int depth = context ? context->lockDepth() : 0;
    for (int level = 0; level < depth; ++level) context->unlock();
    TextureCache::textureQueue().drain();
    for (int level = 0; level < depth; ++level) context->lock();
}

void RenderPassServices::drawWithTexturesLoaded(const std::function<void()>& pass) const {
    for (int round = 0; round < loadRounds; ++round) {
        const std::size_t loadedBefore = queueLoadedCount();
        pass();
        waitForTextureLoads();
        if (queueLoadedCount() == loadedBefore) return;
    }
}

std::size_t RenderPassServices::liveTextureCount() const {
    const auto textures = cache_->textures();
    return std::size_t(
        std::count_if(textures.begin(), textures.end(), [](const auto& texture) { return texture->loadedCheck(); }));
}

std::size_t RenderPassServices::queueLoadedCount() const {
    const auto textures = cache_->textures();
    return std::size_t(std::count_if(textures.begin(), textures.end(), [](const auto& texture) {
        return !texture->synchronous() && texture->loadedCheck();
    }));
}
