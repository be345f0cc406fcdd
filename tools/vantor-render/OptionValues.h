#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ToolOptions.h"

class EffectMods;

// The ranges of the values the tool takes, as the rest of the system uses them, and their parsers.
// Each parser answers nothing with what is allowed in `problem`.

// The largest side of a picture or movie: the movie writer's limit; a GL context may allow less.
inline constexpr int largestSide = 8192;
// The most pixels of a picture: what the picture decoder reads back (50 megapixels).
std::size_t largestPicturePixels();

// "WxH", each side from `smallest` to largestSide, at most largestPicturePixels pixels.
std::optional<PixelSize> parsePixelSize(std::string_view text, int smallest, std::string& problem);

// "X,Y,W,H": a face in picture pixels, the sides above 0.
std::optional<FaceBox> parseFaceBox(std::string_view text, std::string& problem);
// "R,G,B,A", each from 0 to 1.
std::optional<ClearColor> parseClearColor(std::string_view text, std::string& problem);

// One adjustment of the effect scene and the range it has in the adjustment panel.
struct AdjustmentRange {
    const char* key;
    float lowest;
    float highest;
    float neutral;
    void (*apply)(EffectMods& mods, float value);
};
const std::vector<AdjustmentRange>& adjustmentRanges();
// Every key with its range and neutral value, for the help text.
std::string adjustmentsHelp();

// "key=value[,key=value...]".
std::optional<std::vector<Adjustment>> parseAdjustments(std::string_view text, std::string& problem);
void applyAdjustments(EffectMods& mods, const std::vector<Adjustment>& adjustments);

// A number as a person writes it: "0.5", "2", "1e-05".
std::string formatNumber(double value);
