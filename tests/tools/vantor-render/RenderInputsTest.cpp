#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"
#include "tests/tools/vantor-render/ToolPictures.h"

namespace fs = std::filesystem;

namespace {

// What a part of the picture must show, compared with the same part of the picture drawn without
// the input: the same (within noise), changed, or a colour.
enum class Expect { Same, Changed, Colour };

struct Region {
    const char* what;
    int left, top, width, height; // output pixels from the top left
    Expect expect;
    testpictures::Rgba colour{0, 0, 0, 255};
};

// Two runs of `render` over one picture, 320 x 180: the common options with `first` and with
// `second`; {in} is the landscape, {coordinates} the coordinate picture.
struct Case {
    const char* name;
    std::string common;
    std::string first;
    std::string second;
    std::vector<Region> regions;
};

constexpr Expect Same = Expect::Same, Changed = Expect::Changed, Colour = Expect::Colour;
const std::string landscapeIn = " --in {in}";
const std::string coordinatesIn = " --in coordinates --size 320x180";
constexpr testpictures::Rgba magenta{255, 0, 255, 255};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // the sketch and paper looks: strip picks through the group, pinches
        {"three taps on the sketch's paper stepper give lavender-blush paper",
         "--effect SketchEffect --time 0.5" + landscapeIn, "", "--pick 6 --pick 6 --pick 6",
         {{"the flat sky", 10, 10, 60, 30, Colour, {255, 240, 245, 255}}}},
        {"the sketch's swap toggle turns the paper dark",
         "--effect SketchEffect --time 0.5" + landscapeIn, "", "--pick 8",
         {{"the flat sky", 10, 10, 60, 30, Colour, {0, 0, 0, 255}}}},
        {"the halftone's sketch toggle draws lines at the edges and leaves flat parts",
         "--effect HalftoneEffect --time 0.5" + landscapeIn, "", "--pick 1",
         {{"the flat sky", 10, 10, 120, 50, Same}, {"the house's roof line", 62, 79, 76, 4, Changed},
          {"the house's flat wall", 70, 90, 60, 40, Same}}},
        {"a pinch changes the dither's scale", "--effect DitherEffect --time 0.5" + landscapeIn, "",
         "--input '0.2 pinch 1.5'", {{"the picture", 0, 0, 320, 180, Changed}}},
        {"the halftone's colour toggle gives the dots colour", "--effect HalftoneEffect --time 0.5" + landscapeIn, "",
         "--pick 0", {{"the blue sky", 10, 10, 100, 50, Changed}}},
        {"a pinch zooms the cartoon in", "--effect ToonEffect --time 0.5" + landscapeIn, "", "--input '0.2 pinch 2'",
         {{"the sun near the edge", 235, 25, 30, 30, Changed}}},
        {"the colour sketch's strength stepper", "--effect ColorSketchEffect --time 0.5" + landscapeIn, "", "--pick 8",
         {{"the picture", 0, 0, 320, 180, Changed}}},
        {"the random dither drifts as time goes on", "--effect RandomDitherEffect" + landscapeIn, "--time 1",
         "--time 1.5", {{"the picture", 0, 0, 320, 180, Changed}}},
        {"a tap holds the random dither still", "--effect RandomDitherEffect --input '0.3 tap 100 90'" + landscapeIn,
         "--time 1", "--time 1.5", {{"the picture", 0, 0, 320, 180, Same}}},
        {"a fling after the tap sets it drifting again",
         "--effect RandomDitherEffect --input '0.2 tap 100 90' --input '0.3 drag 100 90 200 90 0.2'" + landscapeIn,
         "--time 1", "--time 1.5", {{"the picture", 0, 0, 320, 180, Changed}}},
        {"a tap moves the tonal map's origin", "--effect TonalMapEffect --time 1" + landscapeIn, "",
         "--input '0.5 tap 250 40'", {{"the picture", 0, 0, 320, 180, Changed}}},
        {"a tap moves where the inverted segments part", "--effect InvertedSegments --time 1" + landscapeIn, "",
         "--input '0.5 tap 250 40'", {{"the picture", 0, 0, 320, 180, Changed}}},
        // the sampled-picture looks and the tapped colours: taps and fingers over the photo
        {"a tap on the house gives its hue another and leaves the others",
         "--effect TapColorEffect --time 1" + landscapeIn, "", "--input '0.5 tap 100 110'",
         {{"the house", 70, 90, 60, 40, Changed}, {"the sky", 10, 10, 100, 50, Same},
          {"the field", 170, 150, 140, 25, Same}}},
        {"a double tap brings the colours back", "--effect TapColorEffect --time 1" + landscapeIn, "",
         "--input '0.5 tap 100 110' --input '0.7 tap 100 110 2'", {{"the picture", 0, 0, 320, 180, Same}}},
        {"a tap moves the hide disc there", "--effect HideEffect --time 1" + landscapeIn, "",
         "--input '0.5 tap 250 40'",
         {{"the sun", 235, 25, 30, 30, Changed}, {"the left sky", 10, 10, 60, 40, Same},
          {"the field", 170, 140, 140, 35, Same}}},
        {"a tap on the sky keys it out, so the colour behind shows",
         "--effect ChromaKeyEffect --time 1 --clear 1,0,1,1" + landscapeIn, "", "--input '0.5 tap 40 30'",
         {{"the sky", 10, 10, 100, 30, Colour, magenta}, {"the field", 10, 130, 300, 45, Same}}},
        {"the rainbow's strip picks its second look", "--effect RainbowEffect --time 0.5" + landscapeIn, "",
         "--pick 1", {{"the picture", 0, 0, 320, 180, Changed}}},
        {"a finger drawn through the dots scatters them along its way",
         "--effect MovingDotsEffect --time 1" + landscapeIn, "",
         "--input '0.3 touch 1 160 90' --input '0.4 move 1 200 90' --input '0.5 move 1 240 90' --input '0.6 up 1'",
         {{"along the finger", 150, 60, 100, 60, Changed}, {"far from it", 0, 0, 60, 180, Same}}},
        // the mesh warps over the coordinate picture
        {"a tap moves the swirl there", "--effect SwirlEffect --time 0.5" + coordinatesIn, "",
         "--input '0.2 tap 250 130'", {{"around the tap", 225, 105, 50, 50, Changed}, {"a corner", 0, 0, 50, 30, Same}}},
        {"the swirl follows a face", "--effect SwirlEffect --time 0.5" + coordinatesIn, "", "--face 40,20,140,140",
         {{"around the face", 80, 60, 60, 60, Changed}, {"a far corner", 250, 140, 70, 40, Same}}},
        {"a pinch grows the magnifier", "--effect MagnifyEffect --time 0.5" + coordinatesIn, "",
         "--input '0.2 pinch 2'", {{"the lens's rim", 125, 40, 70, 15, Changed}, {"a corner", 0, 0, 60, 30, Same}}},
        {"a spread across widens the kaleidoscope's cells across only",
         "--effect BetterKaleidoscopeEffect --time 0.5" + coordinatesIn, "", "--input '0.2 spread 60 0'",
         {{"the middle column", 152, 0, 28, 180, Same}, {"the left side", 0, 0, 100, 180, Changed}}},
        {"untouched, the circles stand still", "--effect CirclesEffect" + coordinatesIn, "--time 1", "--time 1.5",
         {{"the picture", 0, 0, 320, 180, Same}}},
        {"after a fling the circles keep gliding", "--effect CirclesEffect --input '0.2 drag 100 90 200 90 0.2'" + coordinatesIn,
         "--time 1", "--time 1.5", {{"the picture", 0, 0, 320, 180, Changed}}},
        {"a tap on the count control nests another number of copies",
         "--effect GrowShrinkEffect --time 1" + coordinatesIn, "", "--pick 7",
         {{"the middle", 110, 60, 100, 60, Changed}}},
        {"three taps on the count control bring its count back",
         "--effect GrowShrinkEffect --time 1" + coordinatesIn, "", "--pick 7 --pick 7 --pick 7",
         {{"the picture", 0, 0, 320, 180, Same}}},
        {"the binoculars' gaps show the colour behind", "--effect BinocularsEffect --time 0.5" + landscapeIn, "",
         "--clear 1,0,1,1",
         {{"between the lenses", 150, 80, 20, 20, Colour, magenta}, {"inside a lens", 60, 80, 20, 20, Same}}},
    };
    return table;
}

std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

struct RegionDifference {
    double mean = 0;          // of the red, green and blue channels
    double changedShare = 0;  // of the pixels that changed by more than 8 in a channel
};

RegionDifference difference(const platform::Image& a, const platform::Image& b, const Region& r) {
    RegionDifference d;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x) {
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int change = std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
                d.mean += change;
                largest = std::max(largest, change);
            }
            d.changedShare += largest > 8;
        }
    const double pixels = double(r.width) * r.height;
    d.mean /= pixels * 3;
    d.changedShare /= pixels;
    return d;
}

testpictures::Rgba meanColour(const platform::Image& picture, const Region& r) {
    double sum[3] = {};
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += picture.pixel(x, y)[c];
    const double pixels = double(r.width) * r.height;
    return {std::uint8_t(std::lround(sum[0] / pixels)), std::uint8_t(std::lround(sum[1] / pixels)),
            std::uint8_t(std::lround(sum[2] / pixels)), 255};
}

std::string text(const testpictures::Rgba& c) {
    std::ostringstream out;
    out << int(c.r) << "," << int(c.g) << "," << int(c.b);
    return out.str();
}

// The region of `after` shows what it must, compared with the same region of `before`.
void expectRegion(const platform::Image& before, const platform::Image& after, const Region& r) {
    SCOPED_TRACE(r.what);
    const RegionDifference d = difference(before, after, r);
    switch (r.expect) {
    case Expect::Same:
        EXPECT_LT(d.mean, 2.0);
        EXPECT_LT(d.changedShare, 0.01);
        break;
    case Expect::Changed: EXPECT_GT(d.changedShare, 0.2) << "mean difference " << d.mean; break;
    case Expect::Colour: {
        const testpictures::Rgba shown = meanColour(after, r);
        EXPECT_TRUE(std::abs(shown.r - r.colour.r) <= 12 && std::abs(shown.g - r.colour.g) <= 12 &&
                    std::abs(shown.b - r.colour.b) <= 12)
            << "shows " << text(shown) << ", not " << text(r.colour);
        break;
    }
    }
}

class RenderCommandInputs : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        testpictures::write(in, *platform::ImageCodec::encodePng(toolpictures::landscape()));
    }

    ToolRun render(const std::string& options, const fs::path& out) const {
        const fs::path home = out.parent_path();
        fs::create_directories(home);
        return runVantorRender("render " + replaced(options, "{in}", in.string()) + " --out '" + out.string() + "'",
                               ToolErrors::Captured, "VANTOR_HOME='" + home.string() + "'");
    }

    const fs::path in = homePath() / "landscape.png";
};

// Each input of the grammar, and the options the looks add, through the GL view's own touch
// handling to the effect: the part of the picture the input acts on changes as it should, and the
// rest stays as it was. Two runs a case, a few at a time, each in its own home.
TEST_F(RenderCommandInputs, EachInputChangesWhatItActsOnAndLeavesTheRest) {
    const auto& table = cases();
    const auto picture = [&](std::size_t run) { return homePath() / std::to_string(run) / "out.png"; };
    const auto results = runEach(table.size() * 2, 6, [&](std::size_t run) {
        const Case& c = table[run / 2];
        return render(c.common + " " + (run % 2 ? c.second : c.first), picture(run));
    });
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Case& c = table[i];
        SCOPED_TRACE(c.name);
        ASSERT_EQ(results[2 * i].status, 0) << results[2 * i].output;
        ASSERT_EQ(results[2 * i + 1].status, 0) << results[2 * i + 1].output;
        const auto before = platform::ImageCodec::decodeFile(picture(2 * i));
        const auto after = platform::ImageCodec::decodeFile(picture(2 * i + 1));
        ASSERT_TRUE(before && after);
        ASSERT_EQ(before->width, 320);
        ASSERT_EQ(after->height, 180);
        for (const Region& r : c.regions) expectRegion(*before, *after, r);
    }
}

// The nested copies of the grow-and-shrink look each show the whole picture, so the picture's u
// falls back at each band's edge along the middle row; drawn without a depth buffer only the
// largest copy would show.
TEST_F(RenderCommandInputs, NestedCopiesAllShow) {
    const fs::path out = homePath() / "nested" / "out.png";
    const ToolRun result = render("--effect GrowShrinkEffect --time 0.5" + coordinatesIn, out);
    ASSERT_EQ(result.status, 0) << result.output;
    const auto nested = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(nested);
    int fallsBack = 0;
    for (int x = 1; x < nested->width; ++x)
        fallsBack += int(nested->pixel(x - 1, 90)[0]) - int(nested->pixel(x, 90)[0]) > 16;
    EXPECT_GE(fallsBack, 4);
}

// How often neighbouring pixels along a row differ sharply (more than a photo's grain does).
int sharpChangesAlong(const platform::Image& picture, int y) {
    int count = 0;
    for (int x = 1; x < picture.width; ++x) {
        int largest = 0;
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(picture.pixel(x, y)[c]) - int(picture.pixel(x - 1, y)[c])));
        count += largest > 48;
    }
    return count;
}

// The halftone's grid cell, under 260 pixels across and down together, is drawn as the look's
// thumbnail, not the photo's: its sky is dots, where the plain picture's cell shows a sky with no
// sharp change along it.
TEST_F(RenderCommandInputs, TheHalftoneCellIsAThumbnailOfDots) {
    const auto cell = [&](const std::string& effect) {
        const fs::path out = homePath() / effect / "cell.png";
        const ToolRun result = render("--effect " + effect + " --menu --size 640x400 --time 0.5" + landscapeIn, out);
        EXPECT_EQ(result.status, 0) << result.output;
        return platform::ImageCodec::decodeFile(out);
    };
    const auto halftone = cell("HalftoneEffect");
    const auto plain = cell("NormalEffect");
    ASSERT_TRUE(halftone && plain);
    ASSERT_EQ(halftone->width, plain->width);
    EXPECT_LT(halftone->width + halftone->height, 260);
    const int skyRow = halftone->height / 6;
    EXPECT_LE(sharpChangesAlong(*plain, skyRow), 2);
    EXPECT_GE(sharpChangesAlong(*halftone, skyRow), halftone->width / 16);
}

// Looks that pick their colour from a tap show themselves off in a grid cell by sampling the picture
// themselves after a second: the chroma key keys its cell's corner colour (the sky, dark with no
// background behind) and leaves the field, the tap colour recolours. Each cell compared with the
// plain picture's. (The green screen taps a point of its own choosing, so what it keys is left to
// its own tests.)
TEST_F(RenderCommandInputs, CellsOfTheTappedLooksSampleThemselves) {
    struct CellCase {
        const char* effect;
        std::vector<Region> regions;
    };
    const Region sky{"the sky", 5, 5, 40, 15, Same}, field{"the field", 90, 75, 60, 15, Same};
    const auto with = [](Region r, Expect e) { return r.expect = e, r; };
    const std::vector<CellCase> table = {
        {"ChromaKeyEffect", {with(sky, Changed), field}},
        {"TapColorEffect", {with(sky, Changed)}},
        {"NormalEffect", {}},
    };
    const auto cell = [&](std::size_t i) { return homePath() / ("cell" + std::to_string(i)) / "cell.png"; };
    const auto results = runEach(table.size(), 4, [&](std::size_t i) {
        return render(std::string("--effect ") + table[i].effect + " --menu --size 640x400 --time 1.5" + landscapeIn,
                      cell(i));
    });
    const auto plain = platform::ImageCodec::decodeFile(cell(table.size() - 1));
    ASSERT_TRUE(plain);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        SCOPED_TRACE(table[i].effect);
        ASSERT_EQ(results[i].status, 0) << results[i].output;
        const auto look = platform::ImageCodec::decodeFile(cell(i));
        ASSERT_TRUE(look);
        ASSERT_EQ(look->width, plain->width);
        for (const Region& r : table[i].regions) expectRegion(*plain, *look, r);
    }
}

// Every effect class, those no entry names too, draws a picture of its own by name.
TEST_F(RenderCommandInputs, EveryClassDrawsByName) {
    const ToolRun listed = runVantorRender("list --all", ToolErrors::Discarded);
    ASSERT_EQ(listed.status, 0);
    std::vector<std::string> unnamed;
    std::istringstream rows(listed.output);
    for (std::string row; std::getline(rows, row);) {
        std::istringstream words(row);
        std::string index, name;
        if (words >> index >> name && index == "-") unnamed.push_back(name);
    }
    for (const char* wanted : {"TwistEffect", "VerticalPinchEffect", "DoublePinchEffect", "EyesEffect", "OldPinchEffect",
                               "RandomDitherEffect", "CanvasEffect", "InvertedSegments", "GreenScreenEffect"})
        EXPECT_NE(std::find(unnamed.begin(), unnamed.end(), wanted), unnamed.end()) << wanted;
    const auto picture = [&](std::size_t i) { return homePath() / ("class" + std::to_string(i)) / "out.png"; };
    const auto results = runEach(unnamed.size(), 6, [&](std::size_t i) {
        return render("--effect " + unnamed[i] + " --time 0.2 --size 96x54" + landscapeIn, picture(i));
    });
    for (std::size_t i = 0; i < unnamed.size(); ++i) {
        SCOPED_TRACE(unnamed[i]);
        EXPECT_EQ(results[i].status, 0) << results[i].output;
        const auto drawn = platform::ImageCodec::decodeFile(picture(i));
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->width, 96);
    }
}

} // namespace
