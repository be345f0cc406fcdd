#pragma once

// A game played from the tool as a new user would: `vantor-render render --effect` with a seeded
// script of touches, "state" lines that print the game's state description and "shot" lines that
// write the view to a file.
//
//   GameScriptPlayer player{homePath()};
//   const GamePlay played = player.play("MazeEffect", "320x200", "0.5 state\n0.5 shot BEFORE\n", 0.6);
//   ASSERT_PLAYED(played, 1);
//   EXPECT_EQ(played.states[0].at("auto"), "yes");

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Image.h"
#include "tests/support/ToolRun.h"

// One state line's key=value words.
using StateLine = std::map<std::string, std::string>;

// The "state " lines of the tool's output, in order.
std::vector<StateLine> stateLines(const std::string& output);
// A state line's comma-separated list.
std::vector<float> numbers(const std::string& list);
std::vector<int> integers(const std::string& list);

// A PNG picture of that size whose red, green and blue `colour` sets for each pixel (opaque).
void writeTestPicture(const std::filesystem::path& file, int width, int height,
                      const std::function<void(int x, int y, std::uint8_t* rgb)>& colour);

struct GamePlay {
    ToolRun run;
    std::vector<StateLine> states;
    // The shots the script named BEFORE and AFTER; none where it took none.
    std::optional<platform::Image> before, after;
    bool shotsTaken = false;
};

// Plays games with the files of one test in a folder of its own (the test's temporary home).
class GameScriptPlayer {
public:
    explicit GameScriptPlayer(const std::filesystem::path& folder);

    // Plays the game in a view of `size` ("320x200") for `seconds` with the script, in which the
    // words BEFORE and AFTER name the two shots, over `picture` when one is given; `options` are
    // more of the render command's options as typed ("--menu grid").
    GamePlay play(const std::string& game, const std::string& size, std::string script, double seconds,
                  unsigned seed = 1, const std::optional<std::filesystem::path>& picture = std::nullopt,
                  const std::string& options = "") const;

    const std::filesystem::path out, before, after, scriptFile;
};

// The tool ran, printed that many state lines, and wrote the shots its script named.
#define ASSERT_PLAYED(played, lines)                                                                                   \
    ASSERT_EQ((played).run.status, 0) << (played).run.output;                                                         \
    ASSERT_EQ((played).states.size(), std::size_t(lines)) << (played).run.output;                                      \
    ASSERT_TRUE(!(played).shotsTaken || ((played).before && (played).after)) << (played).run.output
