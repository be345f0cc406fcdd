// `list`: the application's effect list as its loader builds it: one row an entry, each name once.
#include <cstdio>
#include <iostream>
#include <set>

#include "Commands.h"
#include "EffectFlagNames.h"
#include "PictureFile.h"
#include "ToolStage.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"
#include "platform/media/Image.h"

namespace {

std::string row(int index, const std::string& entry, const std::string& children, const char* loaded,
                std::int32_t flags) {
    char line[160];
    std::snprintf(line, sizeof line, "%5d  %-34s %8s  %-6s  0x%06x %s", index, entry.c_str(), children.c_str(), loaded,
                  static_cast<unsigned>(flags), effectFlagNames(flags).c_str());
    return line;
}

} // namespace

int listCommand() {
    ToolStage::Setup setup;
    setup.size = {320, 240};
    setup.pictures = {testCard()};
    ToolStage stage;
    std::string problem;
    if (!stage.open(setup, problem)) return fail(problem);
    const auto entries = stage.makeEffectList();
    std::printf("%5s  %-34s %8s  %-6s  %s\n", "index", "effect", "children", "loaded", "flags");
    std::set<std::string> listed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [entry, effect] = entries[i];
        // The list names the plain picture twice, for two cells of the grid: one row says it.
        if (!listed.insert(entry).second) continue;
        const std::string name = LoadEffectsScene::parseEntry(entry).name;
        const auto* group = dynamic_cast<const MultiEffect*>(effect.get());
        const std::int32_t flags = effect ? effect->flags() : LoadEffectsScene::flagsForName(name).value_or(0);
        std::cout << row(int(i), entry, group ? std::to_string(group->effects().size()) : "-", effect ? "yes" : "no",
                         flags)
                  << "\n";
    }
    return exitOk;
}
