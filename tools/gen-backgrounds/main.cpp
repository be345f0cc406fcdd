// Paints the fifteen background pictures.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ImageWriters.h"
#include "Output.h"
#include "Scenes.h"

namespace {

// Pairs an output file name with a deferred painter: building the table paints nothing, and a
// picture's pixels exist only once paint is called.
struct Background {
    std::string name;
    std::function<art::Raster()> paint;
};

std::vector<Background> backgrounds()
{
    // A multiple of the 8-pixel JPEG block, 1024 / 8 = 128, so the edges of a square tile fall on
    // block boundaries.
    const int tile = 1024;
    return {
        {"canstockphoto15405374.jpg", [=] { return scenes::sky(tile); }},
        {"canstockphoto15720382.jpg", [=] { return scenes::nebula(tile); }},
        {"canstockphoto21540785.jpg", [=] { return scenes::woodPlanks(tile); }},
        {"canstockphoto21540802.jpg", [=] { return scenes::marble(tile); }},
        {"canstockphoto21597808.jpg", [=] { return scenes::brick(tile); }},
        {"canstockphoto22001680.jpg", [=] { return scenes::ceramicTiles(tile); }},
        {"canstockphoto22028672.jpg", [=] { return scenes::caustics(tile); }},
        {"canstockphoto22286671.jpg", [=] { return scenes::bokeh(tile); }},
        {"canstockphoto22310781.jpg", [=] { return scenes::linen(tile); }},
        {"canstockphoto14581761.jpg", [=] { return scenes::grass(tile); }},
        {"canstockphoto22462072.jpg", [=] { return scenes::sand(tile); }},
        {"canstockphoto23002298.jpg", [=] { return scenes::denim(tile); }},
        {"canstockphoto2834188.jpg", [=] { return scenes::confetti(tile); }},
        {"canstockphoto2674038.jpg", [] { return scenes::sunsetShore(1152, 2048); }},
        {"canstockphoto9916946.jpg", [] { return scenes::nightSkyline(1152, 2048); }},
    };
}

int generate(const std::filesystem::path& folder)
{
    // Each raster is a temporary that dies after its own write, so the loop holds one finished
    // picture at a time. An exception from a painter or the writer ends the loop, with the earlier
    // pictures already written.
    for (const Background& b : backgrounds()) art::writeJpeg(folder / b.name, b.paint(), 90);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return art::runGenerator("gen-backgrounds", generate, argc, argv); }
