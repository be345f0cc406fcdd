/*
 * Turns a sticker argument into a StickerPlacementOption and later into a Sticker in an effect's
 * adjustments. Parsing checks only the form and the number ranges and needs no GL. The kind's name
 * is resolved in placeSticker, which needs the GL lock and takes the stickers' lock itself for the
 * final insertion. Both report failure through `problem` and an empty or false result.
 */
#include "StickerPlacementOption.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "engine/effect/EffectMods.h"
#include "engine/layers/Sticker.h"
#include "engine/layers/StickerClass.h"

namespace {

constexpr const char* form = "KIND@X,Y,WIDTH,ANGLE[,R,G,B]";
constexpr const char* example = "'FileStickerClass(top-hat-rgb.jpg,.75)@0,0.3,0.6,15'";

// The whole text must be one number: "1x", an empty text and a leading space or plus sign are
// refused. from_chars also reads "inf" and "nan", which the isfinite test turns away.
std::optional<float> finiteNumber(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Keeps empty parts, so there is always one part more than there are commas: "0,,1" gives three,
// and the empty middle one is then refused as a number.
std::vector<std::string_view> commaSeparated(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// The kind the registry holds under that key, else a new one made from it as a spec string.
std::shared_ptr<StickerClass> kindNamed(const std::string& key) {
    if (auto kind = StickerClass::stickerClassByRestoreKey(key)) return kind;
    auto made = StickerClass::createStickerClassFromString(key);
    // Gives the new kind the very text it was asked for as its key.
    if (made) made->setRestoreKey(key);
    return made;
}

} // namespace

std::optional<StickerPlacementOption> parseStickerPlacement(std::string_view text, std::string& problem) {
    const std::string given(text);
    // A user picture's file name may hold an "@" of its own: the place follows the last one.
    const std::size_t at = text.rfind('@');
    // An "@" in first place would leave the kind empty.
    if (at == std::string_view::npos || at == 0) {
        problem = given + " is not " + form + " (such as " + example + ")";
        return std::nullopt;
    }
    const auto numbers = commaSeparated(text.substr(at + 1));
    // Four numbers place the sticker, seven add a colour; this check also makes the fixed indexes
    // into `values` below valid.
    if (numbers.size() != 4 && numbers.size() != 7) {
        problem = given + ": the place after @ is X,Y,WIDTH,ANGLE or X,Y,WIDTH,ANGLE,R,G,B, not " +
                  std::string(text.substr(at + 1));
        return std::nullopt;
    }
    std::vector<float> values;
    for (std::string_view number : numbers) {
        const auto value = finiteNumber(number);
        if (!value) {
            problem = given + ": " + std::string(number) + " is not a finite number";
            return std::nullopt;
        }
        values.push_back(*value);
    }
    StickerPlacementOption placement{std::string(text.substr(0, at)), values[0], values[1], values[2], values[3], {}};
    if (placement.width <= 0) {
        problem = given + ": WIDTH must be above 0 (2 is the view's width)";
        return std::nullopt;
    }
    if (values.size() == 7) {
        for (std::size_t i = 4; i < 7; ++i)
            if (values[i] < 0 || values[i] > 1) {
                problem = given + ": R, G and B must each be from 0 to 1";
                return std::nullopt;
            }
        // With four numbers the colour stays unset and placeSticker leaves the sticker's colour
        // alone.
        placement.colour = std::array<float, 3>{values[4], values[5], values[6]};
    }
    return placement;
}

bool placeSticker(EffectMods& mods, const StickerPlacementOption& placement, std::string& problem) {
    auto kind = kindNamed(placement.kind);
    if (!kind) {
        problem = "no sticker kind " + placement.kind + " (a restore key of vantor-render list stickers)";
        return false;
    }
    auto sticker = std::make_shared<Sticker>();
    sticker->setStickerClass(kind);
    sticker->setX(placement.x);
    sticker->setY(placement.y);
    sticker->setWidth(placement.width);
    const float aspectRatio = kind->aspectRatio();
    // The ratio is height over width: 0.75 with a width of 0.6 gives a height of 0.45.
    sticker->setHeight(aspectRatio * placement.width);
    sticker->setAspectRatio(aspectRatio);
    // The editing view's turn: in the view's y-down points a positive angle is clockwise.
    sticker->setTransform(platform::AffineTransform::makeRotation(placement.degrees * std::numbers::pi_v<float> / 180));
    // The kind prepares a sticker that already has its size and turn. The colour follows, so that
    // the one from the command line has the last word.
    kind->initSticker(*sticker);
    if (placement.colour) sticker->setColor(Sticker::RGB{(*placement.colour)[0], (*placement.colour)[1], (*placement.colour)[2]});
    // Held only for the insertion: the sticker is complete before anyone sharing the list can see
    // it.
    std::lock_guard lock(mods.stickersLock());
    mods.stickers().push_back(std::move(sticker));
    return true;
}
