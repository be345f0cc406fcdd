// `list stickers`: the sticker registry as the sticker menu shows it, built over the application's
// effect list so that the effect stickers find their effects.
#include <cstdio>
#include <string>

#include "Commands.h"
#include "PictureFile.h"
#include "StickerCommands.h"
#include "ToolStage.h"
#include "engine/layers/StickerClass.h"

namespace {

// The position is the group number, so the order must follow the ranges getRangeForGroup gives.
// Too many names would not compile, but one too few would leave a null pointer at the end.
constexpr const char* groupNames[StickerClass::groupCount] = {"wigs",  "beards",  "features", "glasses",
                                                              "hats",  "effects", "other",    "user"};

// The ranges are half open: with low 0 and high 5, index 4 belongs to the group and index 5 does
// not. An index that no range holds falls to the last group, so the result can always index
// groupNames.
int groupOf(int index) {
    for (int group = 0; group < StickerClass::groupCount; ++group) {
        int low = 0, high = 0;
        StickerClass::getRangeForGroup(group, low, high);
        if (index >= low && index < high) return group;
    }
    return StickerClass::groupCount - 1;
}

std::string optionsOf(const StickerClass& kind) {
    std::string options;
    // Adds the comma only before a second or later word, giving for instance "flipX,growshrink".
    const auto add = [&options](bool set, const char* word) {
        if (set) options.append(options.empty() ? "" : ",").append(word);
    };
    add(kind.flipX() < 0, "flipX");
    add(kind.growShrink(), "growshrink");
    add(kind.blackBackground(), "blackbackground");
    add(kind.fadedEdges(), "fadededges");
    add(kind.suppressBlending(), "noblend");
    return options.empty() ? "-" : options;
}

} // namespace

int listStickersCommand() {
    ToolStage stage;
    std::string problem;
    if (!stage.openForListing(problem)) return fail(problem);
    // Must come before the sticker classes are asked for. Nothing below reads the list, but
    // holding it keeps its effects alive until the rows are printed.
    const auto effects = stage.makeEffectList();
    const auto kinds = StickerClass::stickerClasses();
    std::printf("%5s  %-11s %-23s %5s  %-4s  %-26s  %s\n", "index", "group", "class", "width", "user", "options",
                "sticker");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const StickerClass& kind = *kinds[i];
        const int group = groupOf(int(i));
        const std::string groupText = std::to_string(group) + " " + groupNames[group];
        std::printf("%5zu  %-11s %-23s %5.2f  %-4s  %-26s  %s\n", i, groupText.c_str(), kind.className().c_str(), double(kind.defaultWidth()), kind.userDefined() ? "yes" : "no",
                    optionsOf(kind).c_str(), kind.restoreKey().c_str());
    }
    return exitOk;
}
