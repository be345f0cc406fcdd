/*
 * Runs one game through the render tool and gathers what came of it. play puts the shot paths into
 * the script, writes the script to a file, runs the tool, then parses its "state" lines and
 * decodes the two pictures. It checks no result itself; a failed run comes back in the GamePlay
 * for ASSERT_PLAYED to judge. The number helpers split list values taken from those state lines.
 */
#include "tests/support/GameScriptPlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/media/ImageCodec.h"

namespace fs = std::filesystem;

std::vector<StateLine> stateLines(const std::string& output) {
    std::vector<StateLine> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // rfind from position 0 matches only at the very start of the line; substr(6) below then
        // drops those six characters.
        if (line.rfind("state ", 0) != 0) continue;
        StateLine fields;
        std::istringstream words(line.substr(6));
        // A word without '=' is skipped, and the split is at the first '=', so "a=b=c" gives key
        // "a" with value "b=c". A repeated key keeps its last value.
        for (std::string word; words >> word;)
            if (const auto eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
        lines.push_back(fields);
    }
    return lines;
}

std::vector<float> numbers(const std::string& list) {
    std::vector<float> values;
    std::istringstream in(list);
    // An empty list gives no values. An empty or non-numeric item, as in "1,,2", makes stof throw.
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::stof(item));
    return values;
}

std::vector<int> integers(const std::string& list) {
    std::vector<int> values;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoi(item));
    return values;
}

void writeTestPicture(const fs::path& file, int width, int height,
                      const std::function<void(int x, int y, std::uint8_t* rgb)>& colour) {
    platform::Image picture = platform::Image::blank(width, height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            colour(x, y, picture.pixel(x, y));
            // Set after colour has run, so whatever it wrote to the fourth byte is replaced.
            picture.pixel(x, y)[3] = 255;
        }
    const auto png = platform::ImageCodec::encodePng(picture);
    // A failure returns from this function only; the calling test goes on.
    ASSERT_TRUE(png) << file;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
}

GameScriptPlayer::GameScriptPlayer(const fs::path& folder)
    : out(folder / "out.png"), before(folder / "before.png"), after(folder / "after.png"),
      scriptFile(folder / "moves.txt") {}

GamePlay GameScriptPlayer::play(const std::string& game, const std::string& size, std::string script, double seconds,
                                unsigned seed, const std::optional<fs::path>& picture,
                                const std::string& options) const {
    GamePlay result;
    for (const auto& [word, file] : {std::pair{std::string("BEFORE"), before}, {std::string("AFTER"), after}})
        for (auto at = script.find(word); at != std::string::npos; at = script.find(word)) {
            // The search starts again from the beginning after each replacement, and ends because
            // the lower-case file names do not match the words they replace.
            script.replace(at, word.size(), file.string());
            result.shotsTaken = true;
        }
    // A shot the script no longer takes must not be read from an earlier play.
    fs::remove(before);
    fs::remove(after);
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the tool starts.
    std::ofstream(scriptFile) << script;
    result.run = runVantorRender("render --effect " + game + (options.empty() ? "" : " " + options) + " --size " + size +
                                     " --seed " + std::to_string(seed) +
                                     " --time " + std::to_string(seconds) + " --script '" + scriptFile.string() + "'" +
                                     (picture ? " --in '" + picture->string() + "'" : std::string()) + " --out '" +
                                     out.string() + "'",
                                 ToolErrors::Discarded);
    result.states = stateLines(result.run.output);
    result.before = platform::ImageCodec::decodeFile(before);
    result.after = platform::ImageCodec::decodeFile(after);
    return result;
}
