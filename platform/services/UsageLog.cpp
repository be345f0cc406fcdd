/*
 * Keeps the latest events in memory and, once started, appends each as a JSON line to a file. A
 * single mutex guards the queue, the stream and the path. Events logged before start() are not
 * written to the file later.
 */
#include "platform/services/UsageLog.h"

#include "platform/foundation/Directories.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::size_t recentCapacity = 100;

struct State {
    std::mutex mutex;
    bool started = false;
    fs::path file;
    std::ofstream out;
    std::deque<UsageLog::Event> recent;
};

State& state() {
    static State* shared = new State();
    return *shared;
}

double secondsSinceEpoch() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

UsageLog::UsageLog() = default;

UsageLog& UsageLog::shared() {
    static UsageLog* log = new UsageLog();
    return *log;
}

void UsageLog::resetSharedForTesting() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.out.close();
    // Closing a stream that was never opened sets its fail bit; this clears it.
    s.out.clear();
    s.file.clear();
    s.started = false;
    s.recent.clear();
}

void UsageLog::start() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.started) return;
    s.file = Directories::dataDir() / "usage.log";
    s.out.open(s.file, std::ios::app | std::ios::binary);
    // The log stays unstarted on failure, so events are kept in memory only and a later start()
    // can try again.
    if (!s.out) {
        std::fprintf(stderr, "UsageLog: cannot open %s\n", s.file.c_str());
        return;
    }
    s.started = true;
}

void UsageLog::logEvent(std::string_view name, const std::map<std::string, std::string>& params) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.push_back({std::string(name), params});
    // The 101st event pushes out the oldest.
    if (s.recent.size() > recentCapacity) s.recent.pop_front();
    if (!s.started) return;
    nlohmann::json line = {{"time", secondsSinceEpoch()}, {"event", std::string(name)}, {"params", params}};
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8,
    // which would otherwise make dump throw.
    s.out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per event so that a later crash does not lose lines still in the stream's buffer.
    s.out.flush();
}

std::vector<UsageLog::Event> UsageLog::recentEvents() const {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

fs::path UsageLog::logFile() const {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.file.empty() ? Directories::dataDir() / "usage.log" : s.file;
}

} // namespace platform
