// The class side of StickerClass: the process-wide registry of sticker kinds.
#include <algorithm>
#include <array>
#include <mutex>

#include "engine/layers/StickerClass.h"
#include "engine/layers/GroupedTable.h"
#include "engine/layers/StickerTable.h"
#include "engine/layers/UserImageStickerClass.h"
#include "engine/layers/UserStickerStore.h"

namespace {

using Starts = std::array<int, StickerClass::groupCount + 1>;

// The lock guards the list, the group starts and the built flag together; group g covers starts[g]
// up to, but not including, starts[g + 1].
struct Registry {
    std::mutex lock;
    bool built = false;
    std::vector<std::shared_ptr<StickerClass>> list;
    Starts starts{};
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Made outside the registry's lock: set-up finds textures and the user's store.
std::vector<std::shared_ptr<StickerClass>> buildFromTable(Starts& starts) {
    std::vector<std::shared_ptr<StickerClass>> list = entriesFromGroupedTable<StickerClass>(
        stickerTable(), starts, "StickerClass",
        [](const std::string& spec) { return StickerClass::createStickerClassFromString(spec); });
    // User pictures follow the table's entries, so they fall into the last group and the earlier
    // starts stay valid.
    if (auto store = UserStickerStore::current())
        for (const std::string& file : store->files()) list.push_back(UserImageStickerClass::withFile(file));
    return list;
}

// Builds the registry once; later calls find it built.
void ensureBuilt() {
    auto& r = registry();
    {
        std::lock_guard lock(r.lock);
        if (r.built) return;
    }
    Starts starts{};
    auto list = buildFromTable(starts);
    std::lock_guard lock(r.lock);
    // Two threads may both have built a list; the first to get here wins and the other list is
    // dropped, so kinds already handed out remain the registered ones.
    if (r.built) return;
    r.built = true;
    r.list = std::move(list);
    r.starts = starts;
}

} // namespace

std::vector<std::shared_ptr<StickerClass>> StickerClass::stickerClasses() {
    ensureBuilt();
    auto& r = registry();
    std::lock_guard lock(r.lock);
    return r.list;
}

std::shared_ptr<StickerClass> StickerClass::stickerClassAtIndex(int index) {
    ensureBuilt();
    auto& r = registry();
    std::lock_guard lock(r.lock);
    if (index < 0 || static_cast<std::size_t>(index) >= r.list.size()) return nullptr;
    return r.list[static_cast<std::size_t>(index)];
}

void StickerClass::getRangeForGroup(int group, int& low, int& high) {
    ensureBuilt();
    auto& r = registry();
    std::lock_guard lock(r.lock);
    // Recomputed at each call because user kinds come and go. With 120 entries the last group ends
    // at 121, and index 120 is the extra item, for which stickerClassAtIndex answers none.
    r.starts[groupCount] = static_cast<int>(r.list.size()) + 1;
    const int g = group >= 0 && group < groupCount ? group : 0;
    low = r.starts[g];
    high = r.starts[g + 1];
}

std::shared_ptr<StickerClass> StickerClass::stickerClassByRestoreKey(const std::string& restoreKey) {
    // Searches a snapshot, so the registry's lock is not held during the comparisons.
    for (auto& kind : stickerClasses())
        if (kind->restoreKey() == restoreKey) return kind;
    return nullptr;
}

void StickerClass::removeStickerClass(const StickerClass& kind) {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    // Matches by address, not by restore key; a sticker that still holds the kind keeps it alive.
    std::erase_if(r.list, [&](const std::shared_ptr<StickerClass>& entry) { return entry.get() == &kind; });
}

std::shared_ptr<StickerClass> StickerClass::addUserDefinedStickerClass(const std::string& file) {
    // Built first, since a later build would replace the list and lose the new entry.
    ensureBuilt();
    const std::string key = UserImageStickerClass::restoreKeyForFile(file);
    auto& r = registry();
    // The search and the append share one hold of the lock, so no other thread can add the same
    // key in between.
    std::lock_guard lock(r.lock);
    for (auto& kind : r.list)
        if (kind->restoreKey() == key) return kind;
    auto kind = UserImageStickerClass::withFile(file);
    r.list.push_back(kind);
    return kind;
}

void StickerClass::resetForTesting() {
    auto& r = registry();
    std::lock_guard lock(r.lock);
    r.built = false;
    r.list.clear();
    r.starts.fill(0);
}
