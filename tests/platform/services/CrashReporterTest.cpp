/*
 * Checks the breadcrumb ring, the log file and the crash report of the shared crash reporter, with
 * its files in a temporary home. Breadcrumbs are held in memory from the first call, while the log
 * file appears only after start. The tests use one process-wide object and compare whole lists, so
 * each relies on beginning with an empty ring and no keys. Only the last test really dies from a
 * signal, and it does so in a child process.
 */
#include "platform/foundation/Directories.h"
#include "platform/services/CrashReporter.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::CrashReporter;

namespace {

// Reads the file afresh at each call, so it shows what has reached the disk by then; a file that
// cannot be opened gives an empty string.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class CrashReporterTest : public TempHomeTest {
protected:
    CrashReporter& reporter = CrashReporter::shared();
};

TEST_F(CrashReporterTest, RingKeepsTheLatestLinesOldestFirst) {
    const std::size_t total = CrashReporter::ringCapacity + 5;
    for (std::size_t i = 0; i < total; ++i) reporter.leaveBreadcrumb("line " + std::to_string(i));
    const auto lines = reporter.breadcrumbs();
    ASSERT_EQ(lines.size(), CrashReporter::ringCapacity);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(total - 1));

    // An overlong line is cut to the limit and still takes one place in the ring.
    reporter.leaveBreadcrumb(std::string(1000, 'x'));
    EXPECT_EQ(reporter.breadcrumbs().back().size(), CrashReporter::maxLineLength);
}

TEST_F(CrashReporterTest, NothingIsWrittenBeforeStart) {
    reporter.leaveBreadcrumb("ZizivEzereView takePicture");
    // Before start an error leaves no trace at all: no file, and no entry among the breadcrumbs
    // checked below.
    reporter.recordError("com.quorlan.exception", "before start");
    EXPECT_FALSE(fs::exists(reporter.logFile()));
    EXPECT_EQ(reporter.breadcrumbs(), std::vector<std::string>{"ZizivEzereView takePicture"});
}

TEST_F(CrashReporterTest, LogFileHoldsBreadcrumbsKeysErrorsAndDebugLines) {
    reporter.start();
    ASSERT_TRUE(reporter.isStarted());
    EXPECT_EQ(reporter.logFile().parent_path(), platform::Directories::dataDir());
    reporter.leaveBreadcrumb("CameraSource start");
    reporter.setCustomKey("effect", "NormalEffect");
    // Setting a key again replaces its value, so the map below holds one entry.
    reporter.setCustomKey("effect", "SketchEffect");
    // The line break must come out as a space, which keeps each record of the log on one line.
    reporter.recordError("com.quorlan.exception", "drawing scene out_of_range index\nsecond line");
    reporter.debugLog("app memory warning");
    EXPECT_EQ(reporter.customKeys(), (std::map<std::string, std::string>{{"effect", "SketchEffect"}}));

    const std::string log = contentsOf(reporter.logFile());
    for (const char* expected : {"breadcrumb: CameraSource start\n", "key: effect = SketchEffect\n",
                                 "error: com.quorlan.exception: drawing scene out_of_range index second line\n",
                                 "debug: app memory warning\n"})
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;

    // Called directly, without raising the signal, so the process lives on and can read the
    // report.
    reporter.writeCrashReport(SIGSEGV);
    const std::string report = contentsOf(reporter.logFile());
    const auto start = report.find("=== CrashReporter: fatal signal 11 (SIGSEGV) ===");
    ASSERT_NE(start, std::string::npos) << report;
    // The search begins at the report's heading, so the ordinary log lines before it cannot
    // satisfy it.
    EXPECT_NE(report.find("custom keys:\neffect = SketchEffect\nbreadcrumbs:\nCameraSource start\n=== end", start),
              std::string::npos)
        << report;
}

TEST_F(CrashReporterTest, FatalSignalWritesTheRingAndStillKillsTheProcess) {
    // The path is fetched in the parent because the block below runs in a child process, whose
    // memory is lost; the file is the only thing it leaves to inspect.
    const fs::path log = reporter.logFile();
    // The child must end by SIGABRT itself. A handler that wrote its report and then returned
    // normally or called exit would fail here.
    EXPECT_EXIT(
        {
            CrashReporter::shared().start();
            CrashReporter::shared().leaveBreadcrumb("last words");
            std::abort();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string text = contentsOf(log);
    EXPECT_NE(text.find("fatal signal 6 (SIGABRT)"), std::string::npos) << text;
    EXPECT_NE(text.find("breadcrumbs:\nlast words\n=== end of crash report ===\n"), std::string::npos) << text;
}
