// Draws the games' bundle files: gen-games OUTPUT_FOLDER SOURCE_FOLDER (resources/games).
#include <cstdio>
#include <exception>

#include "Games.h"

// Returns 0 on success, 1 when a generator throws and 2 for a wrong number of arguments.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen-games OUTPUT_FOLDER SOURCE_FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1], source = argv[2];
        // Must come first, as the generators write into this folder; an existing folder is fine.
        // If one throws, earlier outputs stay.
        std::filesystem::create_directories(folder);
        writeMaze(source / "PacMan.txt", folder);
        writeShooterScenery(folder);
        writeHudAtlas(source / "terminatorAtlas.txt", folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen-games: %s\n", e.what());
        return 1;
    }
    return 0;
}
