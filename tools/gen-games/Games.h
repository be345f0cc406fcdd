#pragma once
// The games' bundle files: the maze's map and tiles, the shooter's scenery, the display's atlas.
#include <filesystem>

// "PacMan.tmx" and "PacManTiles.png" from the ASCII maze; throws, naming the broken rule, for a
// maze the game cannot be played on.
void writeMaze(const std::filesystem::path& source, const std::filesystem::path& folder);
// "bottom.png", "border.png", "arrow.png", "compress.png", "compress_ext.png".
void writeShooterScenery(const std::filesystem::path& folder);
// "terminatorAtlas.png" and "terminatorAtlas.plist" from the frame list.
void writeHudAtlas(const std::filesystem::path& source, const std::filesystem::path& folder);
