#pragma once

#include <functional>
#include <memory>

class Effect;
class Sticker;

// How the pipeline draws one placed sticker over an effect: installed by the sticker kinds; until
// then stickers are not drawn.
using StickerDrawer = std::function<void(const std::shared_ptr<Sticker>& sticker, Effect& effect)>;
StickerDrawer& stickerDrawer();
