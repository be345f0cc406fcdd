#include "tests/support/ToolRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace fs = std::filesystem;

fs::path vantorRenderPath() { return VANTOR_RENDER_PATH; }

ToolRun runVantorRender(const std::string& arguments, ToolErrors errors) {
    ToolRun result;
    if (!fs::exists(vantorRenderPath())) {
        result.output = "runVantorRender: no tool at " + vantorRenderPath().string() + "\n";
        return result;
    }
    const char* redirect = errors == ToolErrors::Captured ? " 2>&1" : " 2>/dev/null";
    const std::string command = "VANTOR_HEADLESS=1 '" + vantorRenderPath().string() + "' " + arguments + redirect;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
