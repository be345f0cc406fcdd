/*
 * Turns a request to open a link, open a file or reveal files into an argument list and has a
 * spawner run it as a child process. Each request checks its input first and answers a refusal
 * without starting anything; the static builders then make the arguments. A result that says
 * started means only that the child was launched: its exit status arrives later on a detached
 * thread, where revealFiles uses it to fall back to opening a folder. The launcher shared by the
 * process sits behind one mutex.
 */
#include "platform/foundation/DesktopLauncher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Function-local statics are built on first use, so shared() also works while other files' statics
// are still being initialised.
std::mutex& sharedLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<DesktopLauncher>& installed() {
    static std::shared_ptr<DesktopLauncher> launcher;
    return launcher;
}

// The size test refuses "/" itself. An embedded NUL would cut the path short once it is passed on
// as a C string.
bool isAbsolutePath(const std::string& path) {
    return path.size() > 1 && path.front() == '/' && path.find('\0') == std::string::npos;
}

// The bytes are read as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count as
// control characters.
bool hasControlCharacters(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// "/a/b.mov" gives "/a"; "/b.mov" gives "/", where a plain substr would give an empty path.
std::string parentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

LaunchResult refused(std::string message) { return {false, "Cannot Open", std::move(message)}; }

} // namespace

bool PosixProgramSpawner::spawn(const std::vector<std::string>& arguments, ExitHandler onExit) {
    if (arguments.empty()) return false;
    // posix_spawnp wants writable char pointers. They point into these copies, which must not be
    // resized or destroyed before the call returns.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (auto& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // A first entry without a slash is searched for in PATH, which is what programPath's bare-name
    // answer relies on.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped on a thread of its own so that no zombie stays and the caller never waits.
    std::thread([child, onExit = std::move(onExit)] {
        int status = 0;
        pid_t reaped;
        do reaped = waitpid(child, &status, 0);
        while (reaped < 0 && errno == EINTR);
        // An exit with 4 gives 4; a child ended by a signal, or a failed wait, gives -1.
        const int code = reaped == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (onExit) onExit(code);
    }).detach();
    return true;
}

DesktopLauncher::DesktopLauncher(std::shared_ptr<ProgramSpawner> spawner) : spawner_(std::move(spawner)) {}

std::shared_ptr<DesktopLauncher> DesktopLauncher::shared() {
    std::lock_guard lock(sharedLock());
    // Made under the lock, so two first callers get the same launcher. After setShared(nullptr)
    // the next call builds a new default here.
    if (!installed()) installed() = std::make_shared<DesktopLauncher>(std::make_shared<PosixProgramSpawner>());
    return installed();
}

std::shared_ptr<DesktopLauncher> DesktopLauncher::setShared(std::shared_ptr<DesktopLauncher> launcher) {
    std::lock_guard lock(sharedLock());
    auto previous = std::move(installed());
    installed() = std::move(launcher);
    return previous;
}

std::string DesktopLauncher::programPath(const std::string& name) {
    auto executable = [](const std::string& path) {
        // stat follows links, so a link to a program counts. The regular-file test is needed
        // because X_OK also succeeds on a folder that may be entered.
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    // A window check puts recording stand-ins of the desktop's programs in a folder of its own.
    if (const char* checks = std::getenv(programsOverride); checks && checks[0] == '/')
        if (const std::string path = std::string(checks) + "/" + name; executable(path)) return path;
    for (const char* folder : programFolders)
        if (const std::string path = std::string(folder) + "/" + name; executable(path)) return path;
    return name;
}

std::string DesktopLauncher::fileURI(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) uri += char(c);
        else {
            // One escape per byte, high half first: a space (0x20) becomes "%20", and a two-byte
            // UTF-8 letter C3 A9 becomes "%C3%A9".
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

std::vector<std::string> DesktopLauncher::openArguments(const std::string& target) {
    return {programPath("xdg-open"), target};
}

std::vector<std::string> DesktopLauncher::showItemsArguments(const std::vector<std::string>& paths) {
    // dbus-send splits an array at its commas; the escaped URIs have none.
    std::string uris = "array:string:";
    for (std::size_t i = 0; i < paths.size(); ++i) uris += (i ? "," : "") + fileURI(paths[i]);
    // With --print-reply dbus-send waits for the answer, so its exit status tells revealFiles
    // whether a file manager took the call.
    return {programPath("dbus-send"), "--session", "--print-reply", "--dest=org.freedesktop.FileManager1",
            "--type=method_call", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
            uris, "string:"};
}

// The list must not be empty: its first entry is read for the failure message.
LaunchResult DesktopLauncher::start(const std::vector<std::string>& arguments, ProgramSpawner::ExitHandler onExit) {
    if (!spawner_ || !spawner_->spawn(arguments, std::move(onExit))) {
        std::fprintf(stderr, "DesktopLauncher: cannot start %s\n", arguments.front().c_str());
        return refused("The program \"" + arguments.front() + "\" could not be started.");
    }
    return {true, {}, {}};
}

LaunchResult DesktopLauncher::openURL(std::string_view url) {
    const bool web = url.starts_with("https://") ? url.size() > 8 : url.starts_with("http://") && url.size() > 7;
    if (!web || hasControlCharacters(url)) return refused("Only web links can be opened.");
    return start(openArguments(std::string(url)));
}

LaunchResult DesktopLauncher::openFile(const std::string& path) {
    if (!isAbsolutePath(path) || hasControlCharacters(path)) return refused("The file cannot be opened.");
    return start(openArguments(path));
}

LaunchResult DesktopLauncher::revealFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return refused("There is nothing to show.");
    for (const auto& path : paths)
        if (!isAbsolutePath(path) || hasControlCharacters(path)) return refused("The file cannot be shown.");
    // No file manager on the bus: the folder opens instead, started from the reaping thread.
    std::weak_ptr<ProgramSpawner> weakSpawner = spawner_;
    // Built now and captured by value, because the callback runs after the caller's paths may be
    // gone. The weak pointer keeps a waiting child from holding the spawner alive; if it is gone
    // by then, nothing more is opened.
    const auto fallback = openArguments(parentFolder(paths.front()));
    auto onExit = [weakSpawner, fallback](int status) {
        if (status == 0) return;
        if (auto spawner = weakSpawner.lock()) spawner->spawn(fallback, {});
    };
    if (spawner_ && spawner_->spawn(showItemsArguments(paths), onExit)) return {true, {}, {}};
    // Reached when dbus-send itself could not be started, so the folder is opened at once and its
    // result is the answer.
    return start(fallback);
}

} // namespace platform
