#pragma once

#include <memory>

class RenderTexture;

// The spare pair that every trail effect draws its next history into (RenderTexture's shared
// pair): after drawing, the effect's history and the slot's spare change places, so each effect
// owns one history texture and one spare per slot serves them all. Render queue only.
enum class ScratchSlot { first, second };

// The slot's spare; nullptr before RenderTexture::createScratchRenderTextures.
std::shared_ptr<RenderTexture> sharedScratch(ScratchSlot slot);
// `history` becomes the slot's spare, which becomes `history` (the texture just drawn).
void exchangeWithSharedScratch(ScratchSlot slot, std::shared_ptr<RenderTexture>& history);
