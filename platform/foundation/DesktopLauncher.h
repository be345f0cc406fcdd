#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts programs: the argument list as it is (the first entry an absolute path), never through a
// shell. onExit, when given, gets the exit status (-1: killed or not waited for) on a thread of
// its own; the child is always reaped off the caller's thread.
class ProgramSpawner {
public:
    using ExitHandler = std::function<void(int status)>;
    virtual ~ProgramSpawner() = default;
    // False when the program could not be started.
    virtual bool spawn(const std::vector<std::string>& arguments, ExitHandler onExit) = 0;
};

// posix_spawnp with the present environment.
class PosixProgramSpawner : public ProgramSpawner {
public:
    bool spawn(const std::vector<std::string>& arguments, ExitHandler onExit) override;
};

// What became of a request, fit for an alert when it failed.
struct LaunchResult {
    bool started = false;
    std::string title;    // empty when started
    std::string message;  // the reason, for the user
    explicit operator bool() const { return started; }
};

// Hands links, files and folders to the desktop's own programs (xdg-open, the file manager over
// D-Bus). Main thread or any; the programs run on their own.
class DesktopLauncher {
public:
    // Where the programs are looked for, in order; the first that exists is started by its path.
    static constexpr const char* programFolders[] = {"/usr/bin", "/bin", "/usr/local/bin"};
    // An absolute folder looked in first when this variable names one (window checks).
    static constexpr const char* programsOverride = "VANTOR_DESKTOP_PROGRAMS";

    explicit DesktopLauncher(std::shared_ptr<ProgramSpawner> spawner);

    // The one the application uses (a posix_spawn launcher until one is installed).
    static std::shared_ptr<DesktopLauncher> shared();
    // Installs a launcher (tests: one over a recording spawner); nullptr restores the default.
    // Answers the one it replaced.
    static std::shared_ptr<DesktopLauncher> setShared(std::shared_ptr<DesktopLauncher> launcher);

    // A web page in the browser: http and https links only.
    LaunchResult openURL(std::string_view url);
    // A file in its default application; an absolute path.
    LaunchResult openFile(const std::string& path);
    // The files selected in the file manager, or, when no file manager answers over D-Bus, the
    // first one's folder opened. Absolute paths.
    LaunchResult revealFiles(const std::vector<std::string>& paths);

    // The argument lists it would start, for a dry run.
    static std::vector<std::string> openArguments(const std::string& target);
    static std::vector<std::string> showItemsArguments(const std::vector<std::string>& paths);
    // The program's absolute path in programsOverride's folder or programFolders, or the bare name
    // when it is found nowhere.
    static std::string programPath(const std::string& name);
    // "file://" and the path, with everything but letters, digits and "/-._~" percent-escaped.
    static std::string fileURI(const std::string& path);

private:
    LaunchResult start(const std::vector<std::string>& arguments, ProgramSpawner::ExitHandler onExit = {});

    std::shared_ptr<ProgramSpawner> spawner_;
};

} // namespace platform
