#pragma once

// The registries' tables list entries as spec strings, with "newgroup" rows between the menu
// groups. Walking one makes each entry, remembers where every group after the first starts (one
// start a group, and one past the last), and leaves out (with a line in the debug log) a row that
// makes nothing.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/CrashReporter.h"

template <class Entry, std::size_t Starts, class Make>
std::vector<std::shared_ptr<Entry>> entriesFromGroupedTable(std::span<const std::string_view> table,
                                                            std::array<int, Starts>& starts, std::string_view kind,
                                                            Make make) {
    constexpr int groupCount = int(Starts) - 1;
    std::vector<std::shared_ptr<Entry>> list;
    starts.fill(0);
    int nextStart = 1;
    for (std::string_view row : table) {
        if (row == "newgroup") {
            if (nextStart < groupCount) starts[nextStart++] = static_cast<int>(list.size());
            continue;
        }
        const std::string spec(row);
        if (std::shared_ptr<Entry> entry = make(spec)) {
            entry->setRestoreKey(spec);
            list.push_back(std::move(entry));
        } else {
            platform::CrashReporter::shared().debugLog(std::string(kind) + ": nothing made from \"" + spec + "\"");
        }
    }
    return list;
}
