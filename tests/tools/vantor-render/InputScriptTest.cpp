/*
 * Checks the text form of scripted input, from a single line to a list of events in playing order.
 * parseInputLine turns a line into an InputEvent, or returns nothing and puts the reason in the
 * problem string; parseInputScript does so for a whole text and puts the line number before the
 * reason. scheduleInputs orders events by time, and duration() tells how long an event keeps the
 * run going. Messages are compared word for word, so a rewording in the parser has to be made here
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputScript.h"
#include "app/scenes/PreviewMenu.h"

namespace {

using Kind = InputEvent::Kind;

TEST(InputScript, ReadsEveryVerbWithItsArguments) {
    struct Case {
        const char* line;
        double at;
        Kind kind;
        // The arguments in the order written, with a default in place of an optional one left out:
        // a tap without COUNT gives {10, 20, 1}.
        std::vector<double> numbers;
        std::string file;
    };
    // The strip's name becomes its place, from 0, among layers, frames, backgrounds and stickers,
    // and GROUP defaults to 0: "strip stickers 4" gives {3, 4}, "strip layers" gives {0, 0}.
    // Blanks and tabs around words don't count, 3600 is still a valid time, and the file's suffix
    // may be in capitals.
    const Case cases[] = {
        {"0.5 tap 10 20", 0.5, Kind::Tap, {10, 20, 1}, ""},
        {"  1\ttap 10.5 20  2 ", 1, Kind::Tap, {10.5, 20, 2}, ""},
        {"0 drag 1 2 300 4 0.25", 0, Kind::Drag, {1, 2, 300, 4, 0.25}, ""},
        {"2 pinch 1.5", 2, Kind::Pinch, {1.5}, ""},
        {"0 spread -10 20", 0, Kind::Spread, {-10, 20}, ""},
        {"0 rotate -90", 0, Kind::Rotate, {-90}, ""},
        {"0 touch 3 5 6", 0, Kind::Touch, {3, 5, 6}, ""},
        {"0 move 3 7 8", 0, Kind::Move, {3, 7, 8}, ""},
        {"0 up 3", 0, Kind::Up, {3}, ""},
        {"0 tilt 0.1 -1", 0, Kind::Tilt, {0.1, -1}, ""},
        {"0 pick 2", 0, Kind::Pick, {2}, ""},
        {"0 strip stickers 4", 0, Kind::Strip, {3, 4}, ""},
        {"0 strip layers", 0, Kind::Strip, {0, 0}, ""},
        {"3600 menu", 3600, Kind::Menu, {}, ""},
        {"0 state", 0, Kind::State, {}, ""},
        {"0 shot out/a.PNG", 0, Kind::Shot, {}, "out/a.PNG"},
        {"0 shot frame.jpg", 0, Kind::Shot, {}, "frame.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string problem;
        const auto event = parseInputLine(c.line, problem);
        // This has to stop the test, because the checks below read through event, which is empty
        // after a failed parse.
        ASSERT_TRUE(event) << problem;
        EXPECT_EQ(event->at, c.at);
        EXPECT_EQ(event->kind, c.kind);
        EXPECT_EQ(event->numbers, c.numbers);
        EXPECT_EQ(event->file, c.file);
    }
}

TEST(InputScript, NamesWhatALineDoesWrongAndWhatIsAllowed) {
    // Several rows sit just past a limit, such as 3601 for AT or 0 for COUNT and SCALE. A number
    // must fill its whole word, so 0,5 is refused rather than read as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"", "an input line is \"AT WHAT ARGUMENTS\", not \"\""},
        {"tap 1 2", "AT must be a time in seconds from 0 to 3600, not tap"},
        {"0,5 tap 1 2", "AT must be a time in seconds from 0 to 3600, not 0,5"},
        {"3601 state", "AT must be a time in seconds from 0 to 3600, not 3601"},
        {"nan state", "AT must be a time in seconds from 0 to 3600, not nan"},
        {"0 click 1 2", "unknown input click (one of tap, drag, pinch, spread, rotate, touch, move, up, tilt, strip, "
                        "pick, menu, state, shot)"},
        {"0 strip hats", "strip: NAME must be layers, frames, backgrounds or stickers, not hats"},
        {"0 strip stickers -1", "strip: GROUP must be a whole number from 0, not -1"},
        {"0 tap 1", "tap takes X Y [COUNT] (AT tap X Y [COUNT])"},
        {"0 tap 1 2 3 4", "tap takes X Y [COUNT] (AT tap X Y [COUNT])"},
        {"0 tap 1 2 0", "tap: COUNT must be a whole number from 1 to 10, not 0"},
        {"0 tap x 2", "tap: X must be a number, not x"},
        {"0 drag 1 2 3 4 -1", "drag: SECONDS must be above 0 and at most 3600, not -1"},
        {"0 pinch 0", "pinch: SCALE must be above 0 and at most 100, not 0"},
        {"0 touch 1.5 1 1", "touch: ID must be a whole number from 0 to 99, not 1.5"},
        {"0 menu now", "menu takes nothing (AT menu)"},
        {"0 shot a.bmp", "shot: a.bmp is not a .png or .jpg file"},
        {"0 shot a b.png", "shot takes FILE.png (AT shot FILE.png)"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        // Fresh for each row, so that a message left by the row before can't pass for this one's.
        std::string problem;
        EXPECT_FALSE(parseInputLine(line, problem));
        EXPECT_EQ(problem, message);
    }
}

TEST(InputScript, AScriptSkipsCommentsAndMayNotGoBackInTime) {
    std::string problem;
    // Six lines give three events: the two comments, one of them indented, and the empty line are
    // skipped. The \r of a Windows line end is dropped, two events may share the time 0.5, and the
    // last line needs no line end.
    const auto events = parseInputScript("# a game\n\n0 tap 1 2\r\n  # later\n0.5 state\n0.5 menu", problem);
    ASSERT_TRUE(events) << problem;
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ((*events)[2].kind, Kind::Menu);

    EXPECT_FALSE(parseInputScript("1 state\n0.5 tap 1 2\n", problem));
    EXPECT_EQ(problem, "line 2: the time goes back from 1 s");
    EXPECT_FALSE(parseInputScript("0 state\n\n0 tap 1\n", problem));
    EXPECT_EQ(problem, "line 3: tap takes X Y [COUNT] (AT tap X Y [COUNT])");
}

// Several --input options and a script merge by time; within one time they keep their order.
TEST(InputScript, EventsArePlayedByTimeInTheirGivenOrderWithinATime) {
    std::string problem;
    std::vector<InputEvent> given;
    for (const char* line : {"1 state", "0 menu", "1 tap 1 1", "0 pick 1", "0.5 shot a.png"})
        given.push_back(*parseInputLine(line, problem));
    // Sorted by time this is menu and pick at 0, shot at 0.5, then state and tap at 1. A sort that
    // isn't stable could swap the events of a pair.
    std::vector<Kind> played;
    for (const InputEvent& event : scheduleInputs(given)) played.push_back(event.kind);
    EXPECT_EQ(played, (std::vector<Kind>{Kind::Menu, Kind::Pick, Kind::Shot, Kind::State, Kind::Tap}));
}

// The run must last until an event has run its course: a drag its seconds, a pick or the menu
// button the transition they start.
TEST(InputScript, EventsLastTheirCourse) {
    std::string problem;
    EXPECT_EQ(parseInputLine("0 drag 1 1 2 2 0.75", problem)->duration(), 0.75);
    EXPECT_EQ(parseInputLine("0 pick 3", problem)->duration(), PreviewMenu::transitionDuration);
    EXPECT_EQ(parseInputLine("0 menu", problem)->duration(), PreviewMenu::transitionDuration);
    EXPECT_EQ(parseInputLine("0 tap 1 1", problem)->duration(), 0);
}

} // namespace
