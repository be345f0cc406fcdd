// The application started headless with the synthetic camera, in one run: from the start to its
// readiness line, which it prints once the first camera frame is on screen, and on to its grid
// line, printed once a pass has shown the grid of live effects. "ratio" is the grid's time over
// the first frame's (target 3); "first_frame_s" and "grid_s" are the medians of the launches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"

namespace {

std::filesystem::path applicationBinary() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path().parent_path() / "vantor";
}

struct Launch {
    double firstFrame = 0, grid = 0;
    bool complete = false;
};

// The shell says its process number first and then becomes the application, which is stopped as
// soon as it has shown the grid.
Launch launchOnce(const std::filesystem::path& app, const std::string& home) {
    const std::string command = "echo $$; exec env VANTOR_HEADLESS=1 VANTOR_HOME='" + home + "' '" + app.string() +
                                "' --frames 100000";
    Launch launch;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    FILE* output = popen(command.c_str(), "r");
    if (!output) return launch;
    char line[256];
    pid_t pid = 0;
    if (std::fgets(line, sizeof line, output)) pid = static_cast<pid_t>(std::atol(line));
    while (!launch.complete && std::fgets(line, sizeof line, output)) {
        if (std::strncmp(line, "vantor: ready", 13) == 0) launch.firstFrame = since();
        if (std::strncmp(line, "vantor: grid", 12) == 0) {
            launch.grid = since();
            launch.complete = launch.firstFrame > 0;
        }
    }
    if (pid > 0) ::kill(pid, SIGTERM);
    while (std::fgets(line, sizeof line, output)) {
    }
    pclose(output);
    return launch;
}

} // namespace

static void BM_LaunchToFirstFrameAndGrid(benchmark::State& state) {
    const auto app = applicationBinary();
    if (app.empty() || !std::filesystem::exists(app)) {
        state.SkipWithError("the vantor binary is not next to the bench folder");
        return;
    }
    char home[] = "/tmp/vantor-launch-XXXXXX";
    if (!mkdtemp(home)) {
        state.SkipWithError("no temporary home");
        return;
    }
    PassPairs launches;
    for (auto _ : state) {
        std::filesystem::remove_all(std::filesystem::path(home) / "Documents");
        const Launch launch = launchOnce(app, home);
        if (!launch.complete) {
            state.SkipWithError("the application never showed its grid");
            break;
        }
        launches.add(launch.grid, launch.firstFrame);
        state.SetIterationTime(launch.grid);
    }
    const PassPairs::Summary summary = launches.summary();
    reportPairs(state, launches, 3);
    state.counters["first_frame_s"] = summary.referenceSeconds;
    state.counters["grid_s"] = summary.measuredSeconds;
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_LaunchToFirstFrameAndGrid)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
