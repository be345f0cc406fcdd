/*
 * Splits a sticker spec string into class name, argument and drawing options. The bracketed
 * options are read and cut off first, so that BackgroundSpec::parse sees only the name and
 * argument.
 */
#include "engine/layers/StickerSpec.h"

#include <string_view>

#include "engine/layers/BackgroundSpec.h"

namespace {

void setOption(StickerSpec& spec, std::string_view option) {
    // The match is exact and case-sensitive; an unknown or empty option changes nothing.
    if (option == "flipX") spec.flipX = true;
    else if (option == "growshrink") spec.growShrink = true;
    else if (option == "blackbackground") spec.blackBackground = true;
    else if (option == "fadededges") spec.fadedEdges = true;
    else if (option == "noblend") spec.noBlend = true;
}

void readOptions(StickerSpec& spec, std::string_view options) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = options.find(',', start);
        setOption(spec, options.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

} // namespace

StickerSpec StickerSpec::parse(const std::string& spec) {
    StickerSpec result;
    std::string text = spec;
    if (const auto bracket = text.find('['); bracket != std::string::npos) {
        // "A(3)[flipX,noblend]" has first = 5 and last = 18, so the 13 characters between the
        // brackets are read; with "[]" last equals first and none are.
        const std::size_t first = bracket + 1, last = text.size() - 1;
        if (last > first) readOptions(result, std::string_view(text).substr(first, last - first));
        text.erase(bracket);
    }
    const BackgroundSpec named = BackgroundSpec::parse(text, false);
    result.className = named.className;
    result.argument = named.argument;
    return result;
}
