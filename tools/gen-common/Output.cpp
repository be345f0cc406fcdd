/*
 * Gives command-line generators a common start: the folder argument is checked and the folder
 * created before the body runs, and the body's return value becomes the result.
 */
#include "Output.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace art {

std::filesystem::path outputFolder(int argc, char** argv, const char* tool)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", tool);
        // Status 2 marks wrong usage, as distinct from 1 for a failed body.
        std::exit(2);
    }
    std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    return folder;
}

int runGenerator(const char* tool, int (*body)(const std::filesystem::path&), int argc, char** argv)
{
    const std::filesystem::path folder = outputFolder(argc, argv, tool);
    try {
        return body(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}

} // namespace art
