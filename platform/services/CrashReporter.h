#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Local crash reporting: a ring of the latest breadcrumb lines, custom keys and non-fatal errors.
// Once started, every line is also appended to logFile() in the data folder (before start() only
// the ring and the keys are kept, so tests of other parts never write files). After start() a fatal signal
// (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes the keys and the ring to the log with
// async-signal-safe calls and is then raised again with the previous handler. Nothing leaves the
// machine. Thread-safe.
class CrashReporter {
public:
    static constexpr std::size_t ringCapacity = 64;
    // Longer lines are cut to this many bytes in the ring.
    static constexpr std::size_t maxLineLength = 255;

    static CrashReporter& shared();
    // For tests: closes the log, forgets breadcrumbs and keys and removes the signal handlers; the
    // next use opens the log in the data folder of the current VANTOR_HOME.
    static void resetSharedForTesting();

    // Opens the log (moving a log over 1 MiB aside as ".old") and installs the signal handlers.
    void start();
    bool isStarted() const;

    void leaveBreadcrumb(std::string_view text);
    void setCustomKey(std::string_view key, std::string_view value);
    void recordError(std::string_view domain, std::string_view description);
    // The debug-log hook: the line goes to the log, not to the ring.
    void debugLog(std::string_view text);

    // Oldest first, at most ringCapacity.
    std::vector<std::string> breadcrumbs() const;
    std::map<std::string, std::string> customKeys() const;
    std::filesystem::path logFile() const;

    // Writes what a fatal signal would write (the keys and the ring), without dying.
    void writeCrashReport(int signalNumber);

    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

private:
    CrashReporter();
};

} // namespace platform
