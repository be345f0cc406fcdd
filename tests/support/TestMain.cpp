#include <gtest/gtest.h>

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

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

} // namespace

int main(int argc, char** argv) {
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(signal, printBacktraceAndDie);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
