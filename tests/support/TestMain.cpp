#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <execinfo.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

#include "tests/support/TempHome.h"

namespace {

// A crash in a test (or at exit) prints where it happened, so that a failure
// that only shows under load can be traced from the CI log.
void printBacktraceAndDie(int signal) {
    void* frames[64];
    int count = backtrace(frames, 64);
    const char header[] = "vantor_tests: fatal signal, backtrace:\n";
    [[maybe_unused]] auto written = write(STDERR_FILENO, header, sizeof(header) - 1);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The suite answers the same on every machine and leaves the user's own things alone: the
// synthetic camera rather than a webcam, no sound server, and every application folder in a
// home of the run's own unless the caller chose one.
void keepToTheTestsOwn() {
    ::setenv("VANTOR_CAMERA", "synthetic", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The run's home, when the caller gave none. VANTOR_HOME keeps pointing at it to the very end,
// so that work still finishing on a queue as the process exits cannot fall back to the user's
// folders.
class RunHome {
public:
    RunHome() {
        if (std::getenv("VANTOR_HOME")) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("vantor_tests: cannot make a home for the run");
        path_ = pattern;
        ::setenv("VANTOR_HOME", pattern.c_str(), 1);
    }
    ~RunHome() {
        if (path_.empty()) return;
        TempHome::resetServices();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    std::filesystem::path path_;
};

} // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(signal, printBacktraceAndDie);
    ::testing::InitGoogleTest(&argc, argv);
    keepToTheTestsOwn();
    RunHome home;
    return RUN_ALL_TESTS();
}
