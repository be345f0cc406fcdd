// `list`: the application's effect list as its loader builds it: one row an entry, each name once.
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>

#include "Commands.h"
#include "EffectFlagNames.h"
#include "PictureFile.h"
#include "ToolStage.h"
#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/Image.h"

namespace {

// `index` is none for a class that no entry names.
std::string row(std::optional<int> index, const std::string& entry, const std::string& children, const char* loaded,
                std::int32_t flags) {
    char line[160];
    const std::string place = index ? std::to_string(*index) : "-";
    std::snprintf(line, sizeof line, "%5s  %-34s %8s  %-6s  0x%06x %s", place.c_str(), entry.c_str(), children.c_str(), loaded,
                  static_cast<unsigned>(flags), effectFlagNames(flags).c_str());
    return line;
}

} // namespace

// Every effect class that no entry names: drawn by name only, from this tool. Backgrounds and frames
// are layers of the scene rather than effects of their own.
std::vector<std::string> classesInNoEntry() {
    std::set<std::string> named;
    for (int i = 0; effectRegistry[i]; ++i) named.insert(LoadEffectsScene::parseEntry(effectRegistry[i]).name);
    const auto& classes = platform::ClassRegistry::shared();
    std::vector<std::string> found;
    for (const std::string& name : classes.subclassesOf("StandardEffect")) {
        // An abstract base (the picture scenes') is made only through its subclasses.
        const platform::ClassInfo* info = classes.find(name);
        if (!info || !info->factory) continue;
        if (!named.count(name) && !classes.isKindOfClass(name, "Background") && !classes.isKindOfClass(name, "Frame"))
            found.push_back(name);
    }
    return found;
}

int listCommand(const ListOptions& options) {
    ToolStage stage;
    std::string problem;
    if (!stage.openForListing(problem)) return fail(problem);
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
    if (!options.all) return exitOk;
    for (const std::string& name : classesInNoEntry()) {
        std::string problem;
        const auto effect = stage.makeEffect(name, problem);
        const auto* group = dynamic_cast<const MultiEffect*>(effect.get());
        std::cout << row(std::nullopt, name, group ? std::to_string(group->effects().size()) : "-", effect ? "yes" : "no",
                         effect ? effect->flags() : 0)
                  << "\n";
    }
    return exitOk;
}
