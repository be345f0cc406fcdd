#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <execinfo.h>
#include <optional>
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

} // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(signal, printBacktraceAndDie);
    ::testing::InitGoogleTest(&argc, argv);
    keepToTheTestsOwn();
    std::optional<TempHome> runHome;
    if (!std::getenv("VANTOR_HOME")) runHome.emplace();
    return RUN_ALL_TESTS();
}
