/*
 * Checks which links and files are handed to desktop programs, and what happens when those
 * programs fail. Most tests put a recording spawner under the launcher, so nothing is really
 * started: the launcher passes an argument list and an exit handler, and the test later calls that
 * handler with a status of its choice. That makes the fallback after a failed reveal testable step
 * by step. The last test uses the real spawner with two tiny system programs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/foundation/DesktopLauncher.h"
#include "platform/foundation/URLOpening.h"

using platform::DesktopLauncher;
using platform::ProgramSpawner;

namespace {

// Records what would be started; the test ends the programs with the status it likes.
class RecordingSpawner : public ProgramSpawner {
public:
    // Records the call even when it reports failure, so a test can also see what was attempted.
    bool spawn(const std::vector<std::string>& arguments, ExitHandler onExit) override {
        started.push_back(arguments);
        exits.push_back(std::move(onExit));
        return startable;
    }
    void exit(std::size_t index, int status) {
        // An empty handler is allowed, and calling an empty std::function would throw.
        if (exits[index]) exits[index](status);
    }

    // An index into this list matches the same index in exits only as long as neither list is
    // cleared alone.
    std::vector<std::vector<std::string>> started;
    std::vector<ExitHandler> exits;
    bool startable = true;
};

class DesktopLauncherTest : public ::testing::Test {
protected:
    // Declared before the launcher because members are initialised in order and the launcher takes
    // this spawner.
    std::shared_ptr<RecordingSpawner> spawner = std::make_shared<RecordingSpawner>();
    DesktopLauncher launcher{spawner};
    const std::string xdgOpen = DesktopLauncher::programPath("xdg-open");
};

TEST_F(DesktopLauncherTest, OnlyWebLinksAndAbsoluteFilesAreHandedOn) {
    struct Case {
        std::string target;
        bool file;
        bool started;
    };
    // A link needs http or https, something after the slashes and no line break; a file needs an
    // absolute path. Text that begins with a dash is turned down either way, since a program could
    // read it as an option.
    const Case cases[] = {
        {"https://example.org/apps/photos.html", false, true},
        {"http://example.org/", false, true},
        {"https://", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"--help", false, false},
        {"https://example.org/\nsecond line", false, false},
        {"/home/user/Pictures/a b.jpg", true, true},
        {"relative/a.jpg", true, false},
        {"-a.jpg", true, false},
    };
    for (const Case& c : cases) {
        spawner->started.clear();
        const auto result = c.file ? launcher.openFile(c.target) : launcher.openURL(c.target);
        EXPECT_EQ(result.started, c.started) << c.target;
        if (c.started) {
            ASSERT_EQ(spawner->started.size(), 1u) << c.target;
            // The target is one argument of its own, so the space in "a b.jpg" needs no quoting.
            EXPECT_EQ(spawner->started[0], (std::vector<std::string>{xdgOpen, c.target})) << c.target;
        } else {
            EXPECT_TRUE(spawner->started.empty()) << c.target;
            EXPECT_FALSE(result.message.empty()) << c.target;
        }
    }
}

TEST_F(DesktopLauncherTest, RevealAsksTheFileManagerThenFallsBackToTheFolder) {
    ASSERT_TRUE(launcher.revealFiles({"/home/u/Pictures/a,b.jpg", "/home/u/Pictures/c d.mov"}));
    ASSERT_EQ(spawner->started.size(), 1u);
    // This refers into the recorder's vector, so it must not be used once another program has been
    // recorded.
    const auto& call = spawner->started[0];
    EXPECT_EQ(call.front(), DesktopLauncher::programPath("dbus-send"));
    EXPECT_EQ(call[call.size() - 3], "org.freedesktop.FileManager1.ShowItems");
    // dbus-send separates array elements with commas, so a comma inside a file name has to be
    // written as %2C or one file would be read as two.
    EXPECT_EQ(call[call.size() - 2],
              "array:string:file:///home/u/Pictures/a%2Cb.jpg,file:///home/u/Pictures/c%20d.mov");
    // A file manager answered: nothing more.
    spawner->exit(0, 0);
    EXPECT_EQ(spawner->started.size(), 1u);
    // None did: the first file's folder opens.
    launcher.revealFiles({"/home/u/Videos/m.mov"});
    // Index 1 is the second reveal call. Its non-zero status makes the launcher start a third
    // program, xdg-open on the folder that holds m.mov.
    spawner->exit(1, 1);
    ASSERT_EQ(spawner->started.size(), 3u);
    EXPECT_EQ(spawner->started[2], (std::vector<std::string>{xdgOpen, "/home/u/Videos"}));
    // With no files or a relative path there is nothing to show, and the call answers false at
    // once.
    EXPECT_FALSE(launcher.revealFiles({}));
    EXPECT_FALSE(launcher.revealFiles({"a.jpg"}));
}

TEST_F(DesktopLauncherTest, AProgramThatCannotStartGivesAnAlertsText) {
    spawner->startable = false;
    const auto result = launcher.openFile("/tmp/a.jpg");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.title, "Cannot Open");
    // The message names the program that is missing, so that the user can tell what to install.
    EXPECT_NE(result.message.find("xdg-open"), std::string::npos);
}

TEST_F(DesktopLauncherTest, TheInstalledLauncherServesTheLinkOpener) {
    auto previous = DesktopLauncher::setShared(std::make_shared<DesktopLauncher>(spawner));
    EXPECT_TRUE(platform::openURL("https://example.org/help"));
    // The launcher itself accepts http, as the table above shows; the stricter rule belongs to
    // platform::openURL.
    EXPECT_FALSE(platform::openURL("http://example.org/help")) << "the link opener keeps to https";
    // Put back before the ASSERT below, because a failing ASSERT returns at once and would leave
    // this test's launcher installed.
    DesktopLauncher::setShared(previous);
    ASSERT_EQ(spawner->started.size(), 1u);
    EXPECT_EQ(spawner->started[0].back(), "https://example.org/help");
}

// Real children: the status arrives on the reaping thread.
TEST(PosixProgramSpawner, StartsProgramsAndReportsTheirExitStatus) {
    platform::PosixProgramSpawner spawner;
    for (const auto& [program, expected] : {std::pair{"true", 0}, std::pair{"false", 1}}) {
        std::promise<int> status;
        auto exited = status.get_future();
        ASSERT_TRUE(spawner.spawn({DesktopLauncher::programPath(program)}, [&](int code) { status.set_value(code); }))
            << program;
        // The 30 seconds are an upper limit, not a delay: a lost exit report fails the test
        // instead of blocking it for good.
        ASSERT_EQ(exited.wait_for(std::chrono::seconds(30)), std::future_status::ready) << program;
        EXPECT_EQ(exited.get(), expected) << program;
    }
    // A missing program and an empty argument list are both reported by the return value, with no
    // handler needed.
    EXPECT_FALSE(spawner.spawn({"/nonexistent/program"}, {}));
    EXPECT_FALSE(spawner.spawn({}, {}));
}

} // namespace
