// gen-luts: the colour lookup tables of the looks, from a recipe file.
//
//   gen-luts RECIPES OUTPUT_FOLDER
//
// Each recipe line is a file name followed by settings (see Look.h), or "seeded=N theme=T" for a
// look of a themed family. Names starting "map_gray_" are 40 x 1 grey maps, the others 256 x 16
// tables; ".gif" names are written as GIF, every other name as PNG.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "GifTable.h"
#include "ImageWriters.h"
#include "Look.h"

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

luts::Look lookFor(const std::map<std::string, std::string>& settings) {
    auto seeded = settings.find("seeded");
    if (seeded == settings.end()) return luts::parseLook(settings);
    auto theme = settings.find("theme");
    return luts::seededLook(theme == settings.end() ? "" : theme->second, static_cast<unsigned>(std::stoul(seeded->second)));
}

void writeTable(const std::filesystem::path& folder, const std::string& name, const luts::Look& look) {
    const bool grey = name.rfind("map_gray_", 0) == 0;
    const int width = grey ? 40 : 256, height = grey ? 1 : 16;
    const std::vector<std::uint8_t> table = grey ? luts::greyTable(look) : luts::cubeTable(look);
    if (endsWith(name, ".gif")) {
        luts::writeGifTable(folder / name, table, width, height);
        return;
    }
    art::Raster raster(width, height);
    raster.pixels = table;
    art::writePng(folder / name, raster);
}

int run(const std::filesystem::path& recipes, const std::filesystem::path& folder) {
    std::ifstream in(recipes);
    if (!in) throw std::runtime_error("cannot read " + recipes.string());
    std::filesystem::create_directories(folder);
    std::string line;
    int count = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, word;
        words >> name;
        std::map<std::string, std::string> settings;
        while (words >> word) {
            const auto equals = word.find('=');
            if (equals == std::string::npos) throw std::runtime_error("line " + std::to_string(number) + ": " + word);
            settings[word.substr(0, equals)] = word.substr(equals + 1);
        }
        try {
            writeTable(folder, name, lookFor(settings));
        } catch (const std::exception& problem) {
            throw std::runtime_error("line " + std::to_string(number) + " (" + name + "): " + problem.what());
        }
        ++count;
    }
    std::cout << "gen-luts: " << count << " tables\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: gen-luts RECIPES OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2]);
    } catch (const std::exception& problem) {
        std::cerr << "gen-luts: " << problem.what() << "\n";
        return 1;
    }
}
