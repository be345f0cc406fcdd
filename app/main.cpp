// Vantor's process entry: seeds the random generator from the system's entropy source and hands
// control to the application loop with the application delegate. `--frames N` ends after N
// presented frames (headless smoke runs), `--open-effect NAME[:CHILD]` starts with that effect open,
// `--source-picture FILE` shows that picture in place of the camera, `--dump-views FILE` keeps the
// view tree written to FILE for window checks.
#include <getopt.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "app/ApplicationLoop.h"
#include "app/scenes/MenuSceneMainScenes.h"
#include "engine/render/Numeric.h"
#include "platform/media/ImageCodec.h"

namespace {

// Must stay non-zero: main tells a refused command line from a good one by comparing the status
// with 0.
constexpr int exitUsage = 2;

// std::signal wants a handler that takes the signal number; it is dropped here, so SIGINT and
// SIGTERM end the run the same way.
void requestTermination(int) { ApplicationLoop::requestTermination(); }

void printUsage(std::FILE* out) {
    std::fputs("Usage: vantor [OPTIONS]\n\n"
               "Options:\n"
               "  -h, --help                 print this help and exit\n"
               "  --open-effect NAME[:CHILD] start with that effect open, as a tap on its cell of the grid opens it;\n"
               "                             CHILD is a group's child as its strip counts them, from 0\n"
               "  --source-picture FILE      show this picture (JPEG, PNG or GIF) in place of the camera, as a\n"
               "                             picture chosen in the application is shown\n"
               "  --frames N                 quit after N presented frames (1 or more)\n"
               "  --dump-views FILE          keep FILE rewritten with the window's views as JSON (class, label,\n"
               "                             frame in window pixels, hidden, enabled) whenever they change\n",
               out);
}

int usageError(const std::string& problem) {
    std::fprintf(stderr, "vantor: %s\nRun 'vantor --help' to see what it takes.\n", problem.c_str());
    return exitUsage;
}

// Answers exit status 0 when the options were read (or help was printed), else the usage status.
int optionsFromArguments(int argc, char** argv, ApplicationLoop::Options& options, bool& helped) {
    // getopt_long returns these values for the long options, so they must differ from each other
    // and from 'h', ':', '?' and -1; counting from 1 keeps them clear of those.
    enum { frames = 1, openEffect, sourcePicture, dumpViews };
    static const option longOptions[] = {
        {"help", no_argument, nullptr, 'h'},
        {"frames", required_argument, nullptr, frames},
        {"open-effect", required_argument, nullptr, openEffect},
        {"source-picture", required_argument, nullptr, sourcePicture},
        {"dump-views", required_argument, nullptr, dumpViews},
        {nullptr, 0, nullptr, 0},
    };
    // Silences getopt's own messages. The leading ':' in the option string below makes a missing
    // value come back as ':' instead of '?', so the two cases can be worded differently.
    opterr = 0;
    for (int option; (option = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1;) {
        std::string problem;
        switch (option) {
        // Options are handled in the order given: `--help --frames 0` prints the help, while
        // `--frames 0 --help` is refused before the help is reached.
        case 'h':
            printUsage(stdout);
            helped = true;
            return 0;
        case frames: {
            const char* text = optarg;
            // from_chars stops at the first character it cannot use, hence the test of `*end`:
            // `12x` reads 12 and is refused at the x. An empty text or a number too large sets
            // `error`, and 0 fails the lower limit.
            const auto [end, error] = std::from_chars(text, text + std::strlen(text), options.frameLimit);
            if (error != std::errc() || *end != '\0' || options.frameLimit < 1)
                return usageError(std::string("--frames must be a whole number from 1, not ") + text);
            break;
        }
        case openEffect:
            options.openEffect = parseEffectName(optarg, problem);
            if (!options.openEffect) return usageError("--open-effect: " + problem);
            break;
        case sourcePicture: {
            std::string error;
            // Decoded while the options are read, so an unreadable file ends the process with the
            // usage status before the loop starts.
            auto picture = platform::ImageCodec::decodeFile(optarg, {}, &error);
            if (!picture) return usageError("--source-picture: " + error);
            options.sourcePicture = std::make_shared<platform::Image>(std::move(*picture));
            break;
        }
        case dumpViews: options.dumpViewsFile = std::filesystem::path(optarg); break;
        // optind already points past the option, so the word before it is the one that lacks its
        // value.
        case ':': return usageError(std::string(argv[optind - 1]) + " needs a value");
        default: return usageError(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (optind < argc) return usageError(std::string("unexpected argument ") + argv[optind]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ApplicationLoop::Options options;
    bool helped = false;
    // Help answers 0 just as a good command line does, so `helped` is what keeps the process from
    // going on to run.
    if (const int status = optionsFromArguments(argc, argv, options, helped); status != 0 || helped) return status;
    randomSeed(std::random_device{}());
    // Both handlers are in place before the scenes are installed, so a signal during that step is
    // passed on too.
    std::signal(SIGTERM, requestTermination);
    std::signal(SIGINT, requestTermination);
    installMenuScenes();
    return ApplicationLoop::run("ZizivEzereAppDelegate", options);
}
