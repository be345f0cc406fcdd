/*
 * Runs shell commands through a pipe and returns their output and exit status. runVantorRender
 * builds a command line for runCommand, and runEach spreads such runs over threads in batches.
 */
#include "tests/support/ToolRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <future>

namespace fs = std::filesystem;

fs::path vantorRenderPath() { return VANTOR_RENDER_PATH; }

ToolRun runCommand(const std::string& command, ToolErrors errors) {
    ToolRun result;
    const char* redirect = errors == ToolErrors::Captured ? " 2>&1" : " 2>/dev/null";
    FILE* pipe = ::popen((command + redirect).c_str(), "r");
    // The result still holds its defaults here, status -1 and no output.
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    // Called after the output is read to its end, so the command cannot stall on a full pipe while
    // this waits.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ToolRun runVantorRender(const std::string& arguments, ToolErrors errors, const std::string& environment) {
    if (!fs::exists(vantorRenderPath())) return {-1, "runVantorRender: no tool at " + vantorRenderPath().string() + "\n"};
    // The caller's words come after VANTOR_HEADLESS=1, so the same name given there wins.
    return runCommand("VANTOR_HEADLESS=1 " + environment + " '" + vantorRenderPath().string() + "' " + arguments,
                      errors);
}

std::vector<ToolRun> runEach(std::size_t count, std::size_t atOnce, const std::function<ToolRun(std::size_t)>& run) {
    std::vector<ToolRun> results;
    // Each batch finishes before the next starts: 5 runs, 2 at once, go as 0-1, 2-3, 4. `atOnce`
    // must be at least 1, or the loop never advances.
    for (std::size_t first = 0; first < count; first += atOnce) {
        std::vector<std::future<ToolRun>> runs;
        for (std::size_t i = first; i < std::min(count, first + atOnce); ++i)
            runs.push_back(std::async(std::launch::async, [&run, i] { return run(i); }));
        for (auto& running : runs) results.push_back(running.get());
    }
    return results;
}
