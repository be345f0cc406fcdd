/*
 * Keeps recent breadcrumbs and custom keys in static storage that a signal handler can read, and
 * appends each event to a log file once started. Public methods take one mutex, update the static
 * state and then append a line; the fatal signal path takes no lock and reads only atomics and
 * fixed buffers. A descriptor of -1 means there is no log, and both paths then write nothing.
 * start() must publish the descriptor before it installs the handlers, and the reset undoes the
 * two in the opposite order.
 */
#include "platform/services/CrashReporter.h"

#include "platform/foundation/Directories.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::uintmax_t maxLogBytes = 1u << 20;
constexpr std::size_t keysCapacity = 8192;
constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// Everything the signal handler reads lives in plain static storage written before it is needed:
// the handler may not allocate or lock. A line being replaced while the handler runs may come out
// torn; that is accepted.
struct SignalSafeState {
    // Each slot has one byte more than the longest line, for the terminator that writeText relies
    // on.
    char lines[CrashReporter::ringCapacity][CrashReporter::maxLineLength + 1];
    // Counts the breadcrumbs left since the last reset and is not itself a slot number; the slot
    // is this value modulo ringCapacity.
    std::atomic<std::size_t> written{0};
    // Two renderings of the custom keys; `activeKeys` names the complete one.
    char keys[2][keysCapacity];
    std::size_t keysLength[2];
    std::atomic<int> activeKeys{0};
    std::atomic<int> logFd{-1};
};

SignalSafeState signalState;
// Indexed by signal number, so the handler can find the action to restore without searching.
struct sigaction previousActions[NSIG];
bool handlersInstalled = false;
alignas(16) char alternateStack[64 * 1024];

struct Shared {
    std::mutex mutex;
    std::map<std::string, std::string> customKeys;
    fs::path logFile;
    bool started = false;
};

// The state is allocated once and never freed, so calls made while other statics are being
// destroyed still find a live mutex.
Shared& reporterState() {
    static Shared* state = new Shared();
    return *state;
}

// A write may take only part of the text, so the loop moves on by what was accepted. An
// interrupted call is repeated; after another error the rest of the text is dropped without
// notice.
void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t done = ::write(fd, text, length);
        if (done < 0) {
            if (errno == EINTR) continue;
            return;
        }
        text += done;
        length -= std::size_t(done);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Formats by hand because the printf family is not async-signal-safe. Digits fill the array from
// its end: 11 puts '1' at 15 and at 14, and the two bytes from 14 are written. The do loop makes
// zero print as "0".
void writeNumber(int fd, int value) {
    char digits[16];
    int at = sizeof digits;
    // Negating as unsigned keeps the smallest int defined, where -value would overflow.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && at > 1);
    if (value < 0) digits[--at] = '-';
    writeAll(fd, digits + at, sizeof digits - std::size_t(at));
}

const char* signalName(int signalNumber) {
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

// Async-signal-safe.
void writeReport(int fd, int signalNumber) {
    if (fd < 0) return;
    writeText(fd, "=== CrashReporter: fatal signal ");
    writeNumber(fd, signalNumber);
    writeText(fd, " (");
    writeText(fd, signalName(signalNumber));
    writeText(fd, ") ===\ncustom keys:\n");
    // The acquire load pairs with the release store in renderKeys, so the chosen buffer and its
    // length are seen complete.
    const int keys = signalState.activeKeys.load(std::memory_order_acquire);
    writeAll(fd, signalState.keys[keys], signalState.keysLength[keys]);
    writeText(fd, "breadcrumbs:\n");
    const std::size_t written = signalState.written.load(std::memory_order_acquire);
    // After 70 breadcrumbs with 64 slots this starts at 6 and prints 6 to 69; number 64 is then
    // read from slot 0, where it replaced the oldest line.
    const std::size_t first = written > CrashReporter::ringCapacity ? written - CrashReporter::ringCapacity : 0;
    for (std::size_t i = first; i < written; ++i) {
        writeText(fd, signalState.lines[i % CrashReporter::ringCapacity]);
        writeText(fd, "\n");
    }
    writeText(fd, "=== end of crash report ===\n");
    ::fsync(fd);
}

// The signal stays blocked while its handler runs, so the one raised here is delivered after the
// return and meets the restored previous action. The report is written directly, not through
// writeCrashReport, whose mutex the interrupted thread might already hold.
void onFatalSignal(int signalNumber, siginfo_t*, void*) {
    writeReport(signalState.logFd.load(), signalNumber);
    ::sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    ::raise(signalNumber);
}

void installHandlers() {
    // Installing twice would save onFatalSignal as its own previous action, and the signal would
    // then be raised into it again and again.
    if (handlersInstalled) return;
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    // A stack overflow leaves no room for the handler on the faulting stack.
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO selects the three-argument handler, and SA_ONSTACK makes it run on the alternate
    // stack set above.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : fatalSignals) ::sigaction(signalNumber, &action, &previousActions[signalNumber]);
    handlersInstalled = true;
}

void removeHandlers() {
    if (!handlersInstalled) return;
    for (int signalNumber : fatalSignals) ::sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    handlersInstalled = false;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Only after start(): before it (in tests of other parts) nothing reaches the user's files.
void appendLine(std::string_view kind, std::string_view text) {
    const int fd = signalState.logFd.load();
    if (fd < 0) return;
    // Callers hold the mutex. The line is built whole before it is written, so entries from
    // different threads do not mix.
    std::string line = timestamp();
    line += ' ';
    line += kind;
    line += ": ";
    // Line breaks in the text become spaces, which keeps each entry on one line of the log.
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    writeAll(fd, line.data(), line.size());
}

// Renders the keys as plain bytes in advance, because the handler cannot safely walk a map. The
// text goes into the buffer not in use (1 when 0 is active), and the final store switches to it,
// so a signal in the middle still finds the previous complete text.
void renderKeys(const std::map<std::string, std::string>& keys) {
    const int next = 1 - signalState.activeKeys.load();
    std::size_t length = 0;
    char* out = signalState.keys[next];
    for (const auto& [key, value] : keys) {
        const std::string line = key + " = " + value + "\n";
        // The first line that does not fit ends the rendering, so it and the keys sorted after it
        // are missing from a report; customKeys() still returns them.
        if (length + line.size() > keysCapacity) break;
        std::memcpy(out + length, line.data(), line.size());
        length += line.size();
    }
    signalState.keysLength[next] = length;
    signalState.activeKeys.store(next, std::memory_order_release);
}

std::string_view clipped(std::string_view text) {
    return text.substr(0, CrashReporter::maxLineLength);
}

} // namespace

CrashReporter::CrashReporter() = default;

CrashReporter& CrashReporter::shared() {
    static CrashReporter* reporter = new CrashReporter();
    return *reporter;
}

void CrashReporter::resetSharedForTesting() {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    // Handlers go first, then the descriptor is swapped for -1 before it is closed, so no signal
    // report is sent to a closed descriptor.
    removeHandlers();
    const int fd = signalState.logFd.exchange(-1);
    if (fd >= 0) ::close(fd);
    signalState.written = 0;
    state.customKeys.clear();
    renderKeys(state.customKeys);
    state.logFile.clear();
    state.started = false;
}

void CrashReporter::start() {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    if (state.started) return;
    state.logFile = Directories::dataDir() / "crash.log";
    std::error_code error;
    // On failure, such as a log that does not exist yet, file_size returns the largest value, so
    // the size test alone would pass; the error test after it prevents the rename.
    if (fs::file_size(state.logFile, error) > maxLogBytes && !error) {
        fs::path old = state.logFile;
        // Appends to the name, giving crash.log.old; the rename replaces an earlier file of that
        // name. If it fails, logging goes on in the large file.
        old += ".old";
        fs::rename(state.logFile, old, error);
    }
    const int fd = ::open(state.logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The started flag stays false here, so a later start() tries again.
    if (fd < 0) {
        std::fprintf(stderr, "CrashReporter: cannot open %s\n", state.logFile.c_str());
        return;
    }
    signalState.logFd = fd;
    state.started = true;
    installHandlers();
    appendLine("start", "CrashReporter started");
}

bool CrashReporter::isStarted() const {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    return state.started;
}

void CrashReporter::leaveBreadcrumb(std::string_view text) {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    const std::string_view line = clipped(text);
    const std::size_t index = signalState.written.load() % ringCapacity;
    std::memcpy(signalState.lines[index], line.data(), line.size());
    // The terminator is written and the line finished before the count is raised below, so the
    // handler does not count a line that is still being copied into a new slot.
    signalState.lines[index][line.size()] = '\0';
    signalState.written.fetch_add(1, std::memory_order_release);
    // The log receives the full text; only the copy in the ring is clipped.
    appendLine("breadcrumb", text);
}

void CrashReporter::setCustomKey(std::string_view key, std::string_view value) {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    state.customKeys.insert_or_assign(std::string(key), std::string(value));
    renderKeys(state.customKeys);
    appendLine("key", std::string(key) + " = " + std::string(value));
}

void CrashReporter::recordError(std::string_view domain, std::string_view description) {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    appendLine("error", std::string(domain) + ": " + std::string(description));
}

void CrashReporter::debugLog(std::string_view text) {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    appendLine("debug", text);
}

std::vector<std::string> CrashReporter::breadcrumbs() const {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> lines;
    const std::size_t written = signalState.written.load();
    const std::size_t first = written > ringCapacity ? written - ringCapacity : 0;
    for (std::size_t i = first; i < written; ++i) lines.emplace_back(signalState.lines[i % ringCapacity]);
    return lines;
}

std::map<std::string, std::string> CrashReporter::customKeys() const {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    return state.customKeys;
}

fs::path CrashReporter::logFile() const {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    // Before start() has set the path, this gives the one start() would use now.
    return state.logFile.empty() ? Directories::dataDir() / "crash.log" : state.logFile;
}

void CrashReporter::writeCrashReport(int signalNumber) {
    Shared& state = reporterState();
    std::lock_guard lock(state.mutex);
    writeReport(signalState.logFd.load(), signalNumber);
}

} // namespace platform
