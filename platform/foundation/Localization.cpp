/*
 * Translates user-visible text through one process-wide table behind a mutex: setLocalizationTable
 * swaps the whole table, and localized answers with a copy made under the lock, so a later swap
 * cannot invalidate it.
 */
#include "platform/foundation/Localization.h"

#include <mutex>

namespace platform {

namespace {

struct Table {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> entries;
};

Table& table() {
    // Never deleted, so text can still be looked up while static objects are being destroyed.
    static Table* shared = new Table();
    return *shared;
}

} // namespace

std::string localized(std::string_view english) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(english);
    return it == t.entries.end() ? std::string(english) : it->second;
}

void setLocalizationTable(std::map<std::string, std::string, std::less<>> entries) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.entries = std::move(entries);
}

} // namespace platform
