#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Usage analytics kept on the machine. Once started, each event is appended to logFile() in the
// data folder as one JSON line {"time": seconds since the epoch, "event": name, "params": {...}};
// before start() (as in tests of other parts) events are only kept in memory. The latest events
// are always kept in memory for inspection. Thread-safe.
class UsageLog {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> params;
    };

    static UsageLog& shared();
    // For tests: closes the file and forgets the events; the next start() opens the file of the
    // current VANTOR_HOME.
    static void resetSharedForTesting();

    void start();
    void logEvent(std::string_view name, const std::map<std::string, std::string>& params = {});
    // Oldest first, the latest 100.
    std::vector<Event> recentEvents() const;
    std::filesystem::path logFile() const;

    UsageLog(const UsageLog&) = delete;
    UsageLog& operator=(const UsageLog&) = delete;

private:
    UsageLog();
};

} // namespace platform
