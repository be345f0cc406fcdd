#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/scenes/EffectRegistry.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

struct Row {
    int index;
    std::string children, loaded, flags;
};

// The rows of `list` by effect name; a name listed twice fails the test.
std::map<std::string, Row> rowsOf(const std::string& output) {
    std::map<std::string, Row> rows;
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line);
    EXPECT_TRUE(std::regex_match(line, std::regex(" *index +effect +children +loaded +flags"))) << line;
    const std::regex row(" *([0-9]+)  (\\S+) +(\\S+)  (yes|no) +(0x[0-9a-f]{6} \\S+)");
    while (std::getline(lines, line)) {
        std::smatch parts;
        if (!std::regex_match(line, parts, row)) {
            ADD_FAILURE() << "not a row: " << line;
            continue;
        }
        EXPECT_TRUE(rows.emplace(parts[2], Row{std::stoi(parts[1]), parts[3], parts[4], parts[5]}).second)
            << parts[2] << " is listed twice";
    }
    return rows;
}

class ListCommandTest : public TempHomeTest {};

// One row a name of the effect list, at its place in the list: whether it loads, a group's number of
// children, and its flags in hex and by name.
TEST_F(ListCommandTest, RowsNameEachEntryOnceWithItsFlags) {
    if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    const ToolRun result = runVantorRender("list", ToolErrors::Discarded);
    ASSERT_EQ(result.status, 0);
    const auto rows = rowsOf(result.output);
    // NormalEffect stands twice in the list, once in the rows.
    EXPECT_EQ(rows.size(), std::size_t(effectRegistryCount - 1));
    struct Expected {
        const char* name;
        int index;
        const char* loaded;
        const char* flags;
    };
    for (const Expected& e : {Expected{"PlainColorMapEffect", 0, "yes", "0x040000 hidden"},
                              Expected{"NormalEffect", 31, "yes", "0x000000 -"},
                              Expected{"ThermalEffect", 24, "yes", "0x000001 colour"},
                              Expected{"ColorMapEffectRedGroup", 33, "yes", "0x084001 colour|fade|0x4000"}}) {
        SCOPED_TRACE(e.name);
        const auto row = rows.find(e.name);
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->second.index, e.index);
        EXPECT_EQ(row->second.loaded, e.loaded);
        EXPECT_EQ(row->second.flags, e.flags);
    }
    EXPECT_EQ(rows.at("NormalEffect").children, "-");
    EXPECT_GT(std::stoi(rows.at("ColorMapEffectRedGroup").children), 2);
}

} // namespace
