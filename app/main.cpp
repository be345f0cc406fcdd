// Vantor's process entry: seeds the random generator from the system's entropy source and hands
// control to the application loop with the application delegate. `--frames N` ends after N
// presented frames (headless smoke runs).
#include <csignal>
#include <cstdlib>
#include <random>
#include <string_view>

#include "app/ApplicationLoop.h"
#include "app/scenes/MenuSceneMainScenes.h"
#include "engine/render/Numeric.h"

namespace {

void requestTermination(int) { ApplicationLoop::requestTermination(); }

ApplicationLoop::Options optionsFromArguments(int argc, char** argv) {
    ApplicationLoop::Options options;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--frames") options.frameLimit = std::atoi(argv[i + 1]);
    return options;
}

} // namespace

int main(int argc, char** argv) {
    randomSeed(std::random_device{}());
    std::signal(SIGTERM, requestTermination);
    std::signal(SIGINT, requestTermination);
    installMenuScenes();
    return ApplicationLoop::run("ZizivEzereAppDelegate", optionsFromArguments(argc, argv));
}
