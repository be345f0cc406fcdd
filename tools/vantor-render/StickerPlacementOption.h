#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

class EffectMods;

// A sticker the command line places: 'KIND@X,Y,WIDTH,ANGLE[,R,G,B]'. KIND is a sticker kind's
// restore key or spec string (vantor-render list stickers); X, Y its centre and WIDTH its width in
// sticker units (x -1 to 1 across the view, y as long a unit, up); ANGLE in degrees, a positive
// angle turning it clockwise on screen as its editing view turns it; R, G, B its colour, each 0 to 1.
struct StickerPlacementOption {
    std::string kind;
    float x = 0, y = 0;
    float width = 0;
    float degrees = 0;
    std::optional<std::array<float, 3>> colour;
};

// Nothing, with what is allowed in `problem`, for text not of that form. The kind is looked up when
// the sticker is placed.
std::optional<StickerPlacementOption> parseStickerPlacement(std::string_view text, std::string& problem);

// Places the sticker over what the effect scene's adjustments draw, as a user's placing would: of
// its kind's proportions and prepared by its kind, then coloured. False, with the reason in
// `problem`, when no sticker kind has that name. Under the GL lock: a kind may load its pictures.
bool placeSticker(EffectMods& mods, const StickerPlacementOption& placement, std::string& problem);
