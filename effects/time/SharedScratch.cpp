/*
 * Maps a slot to one of RenderTexture's two shared textures and swaps that texture with an
 * effect's history.
 */
#include "effects/time/SharedScratch.h"

#include <utility>

#include "engine/render/RenderTexture.h"

std::shared_ptr<RenderTexture> sharedScratch(ScratchSlot slot) {
    return slot == ScratchSlot::first ? RenderTexture::sharedRenderTexture1() : RenderTexture::sharedRenderTexture2();
}

void exchangeWithSharedScratch(ScratchSlot slot, std::shared_ptr<RenderTexture>& history) {
    // Holding the spare here keeps it alive while the setter replaces it. Without a spare,
    // `history` stays untouched.
    std::shared_ptr<RenderTexture> drawn = sharedScratch(slot);
    if (!drawn) return;
    if (slot == ScratchSlot::first)
        RenderTexture::setSharedRenderTexture1(std::move(history));
    else
        RenderTexture::setSharedRenderTexture2(std::move(history));
    history = std::move(drawn);
}
