#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What a run of the vantor-render tool (or another command) left: its exit status (-1 when it did not exit normally or
// could not be started) and what it wrote to the captured stream(s).
struct ToolRun {
    int status = -1;
    std::string output;
};

// The tool this build made (the test binary depends on it, so it is there and up to date).
std::filesystem::path vantorRenderPath();

// Whether the tool's error stream joins its output or is dropped, so that the output holds only
// what the tool printed for a caller to read.
enum class ToolErrors { Captured, Discarded };

// Runs a shell command and waits for it, capturing its output (and its errors when so asked).
ToolRun runCommand(const std::string& command, ToolErrors errors);

// Runs the tool headless with the given shell-quoted arguments and waits for it; the tool inherits
// the environment, so a temporary VANTOR_HOME is also the tool's. `environment` adds shell-quoted
// NAME=value words for the tool alone. A missing tool is a run that failed (status -1, the output
// says so), never a test that quietly passes.
ToolRun runVantorRender(const std::string& arguments, ToolErrors errors, const std::string& environment = "");

// Runs `run(0)` to `run(count - 1)`, at most `atOnce` of them at the same time (each tool run is a
// process of its own; too many at once only make them slower), and answers their results in order.
std::vector<ToolRun> runEach(std::size_t count, std::size_t atOnce, const std::function<ToolRun(std::size_t)>& run);
