/*
 * Checks that usage events go to two places: a file with one JSON object a line, written only
 * after start, and a short list in memory that is filled from the first call. The file is parsed
 * back instead of compared as text, so key order and spacing do not matter.
 */
#include "platform/services/UsageLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;
using platform::UsageLog;

class UsageLogTest : public TempHomeTest {};

TEST_F(UsageLogTest, EventsAreAppendedAsJsonLines) {
    UsageLog& log = UsageLog::shared();
    // This event stays in memory and is not written later by start: the file ends with two lines,
    // the list with three events.
    log.logEvent("before start", {});
    EXPECT_FALSE(fs::exists(log.logFile()));
    log.start();
    log.logEvent("start", {{"event_category", "ui_action"}, {"grid_version", "newGrid"}});
    // The quotes and the line break must be escaped, or getline would split this record and the
    // parse would fail.
    log.logEvent("exception when drawing scene \"MenuScene\"\n", {{"event_category", "problem"}});

    std::ifstream in(log.logFile());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "start");
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"event_category", "ui_action"}, {"grid_version", "newGrid"}}));
    // The time is in seconds since 1970; a clock counting from program start would fall far short.
    EXPECT_GT(lines[0]["time"].get<double>(), 1.6e9);
    EXPECT_EQ(lines[1]["event"], "exception when drawing scene \"MenuScene\"\n");

    const auto recent = log.recentEvents();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].name, "before start");
    EXPECT_EQ(recent[2].params.at("event_category"), "problem");
}

TEST_F(UsageLogTest, MemoryKeepsOnlyTheLatestEvents) {
    // Of 150 events the last 100 remain, so e0 to e49 are gone.
    for (int i = 0; i < 150; ++i) UsageLog::shared().logEvent("e" + std::to_string(i));
    const auto recent = UsageLog::shared().recentEvents();
    ASSERT_EQ(recent.size(), 100u);
    EXPECT_EQ(recent.front().name, "e50");
    EXPECT_EQ(recent.back().name, "e149");
}
