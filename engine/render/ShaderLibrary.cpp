/*
 * Joins four groups of shader sources into one ordered list plus a hash index, and answers lookups
 * from the pair. The index borrows its keys and texts from the list, so the list must stay
 * unchanged once built.
 */
#include "engine/render/ShaderLibrary.h"

#include "engine/render/shaders/ShaderSources.h"

#include <unordered_map>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries buildEntries() {
    Entries entries;
    for (auto group : {shaderSourcesGroup1(), shaderSourcesGroup2(), shaderSourcesGroup3(), shaderSourcesGroup4()})
        for (const ShaderSource& source : group) entries.emplace_back(source.key, source.text);
    return entries;
}

struct Table {
    // Must stay declared before byKey: members initialise in declaration order, and index reads
    // the finished list.
    Entries entries = buildEntries();
    std::unordered_map<std::string_view, const std::string*> byKey = index(entries);

    static std::unordered_map<std::string_view, const std::string*> index(const Entries& entries) {
        std::unordered_map<std::string_view, const std::string*> map;
        // For a duplicate key emplace keeps the first entry, so earlier groups win.
        for (const auto& [key, text] : entries) map.emplace(key, &text);
        return map;
    }
};

const Table& table() {
    static const Table instance;
    return instance;
}

} // namespace

const std::string* ShaderLibrary::textFor(std::string_view key) {
    const auto& byKey = table().byKey;
    auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : found->second;
}

const std::vector<std::pair<std::string, std::string>>& ShaderLibrary::entries() {
    return table().entries;
}
