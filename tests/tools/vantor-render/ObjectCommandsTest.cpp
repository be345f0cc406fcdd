/*
 * Runs the vantor-render tool in a temporary home and judges it by exit status, printed text and
 * the files it leaves. The mesh test counts line types in the written text file, while the two
 * render tests decode PNG files and count pixels by colour. Pictures put into the images store by
 * one run are shown by later runs in the same test, so storing has to come before rendering.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

// The 3D objects from the tool: a mesh written for a viewer, the cube showing six stored pictures
// and turning after a flick, and the colour chooser tinting the shown model in place.

namespace fs = std::filesystem;

namespace {

// Any two entries differ by at least 200 in some channel, so the tolerance of 30 in coloursShown
// can match a pixel to one entry at most. The index into this array is also the number reported in
// the sets and failure messages.
const testpictures::Rgba sixColours[6] = {{230, 20, 20, 255}, {20, 220, 20, 255}, {20, 20, 230, 255},
                                           {230, 230, 20, 255}, {230, 20, 230, 255}, {20, 220, 220, 255}};

class ObjectCommandsTest : public TempHomeTest {
protected:
    fs::path writeFlat(const std::string& name, testpictures::Rgba colour) {
        const fs::path path = homePath() / name;
        const auto png = platform::ImageCodec::encodePng(testpictures::make(48, 48, [&](int, int) { return colour; }));
        testpictures::write(path, *png);
        return path;
    }
    // Which of the six colours the picture shows over more than `least` pixels.
    static std::set<int> coloursShown(const fs::path& file, int least = 30) {
        std::set<int> shown;
        const auto picture = platform::ImageCodec::decodeFile(file);
        // An unreadable shot gives an empty set, which the caller's check for at least one colour
        // turns into a failure.
        if (!picture) return shown;
        int counts[6] = {};
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) {
                const std::uint8_t* p = picture->pixel(x, y);
                for (int c = 0; c < 6; ++c)
                    if (std::abs(p[0] - sixColours[c].r) < 30 && std::abs(p[1] - sixColours[c].g) < 30 &&
                        std::abs(p[2] - sixColours[c].b) < 30)
                        ++counts[c];
            }
        // With the default of 30 a colour needs 31 matching pixels, so a few blended pixels along
        // an edge do not count as a face.
        for (int c = 0; c < 6; ++c)
            if (counts[c] > least) shown.insert(c);
        return shown;
    }
};

TEST_F(ObjectCommandsTest, AMeshIsWrittenForAViewerAndAnUnknownNameIsRefused) {
    const fs::path out = homePath() / "teapot.obj";
    const ToolRun run = runVantorRender("mesh teapot --out '" + out.string() + "'", ToolErrors::Captured);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream file(out);
    int vertices = 0, normals = 0, faces = 0;
    for (std::string line; std::getline(file, line);) {
        // The space after the letter matters: "v " does not match a line starting with "vn ", so
        // normals are not counted as vertices. Each comparison adds 0 or 1.
        vertices += line.starts_with("v ");
        normals += line.starts_with("vn ");
        faces += line.starts_with("f ");
    }
    // The three counts belong together: 6400 faces with three corners each make 19200, so every
    // corner has its own vertex and normal instead of sharing them with its neighbours.
    EXPECT_EQ(vertices, 19200);
    EXPECT_EQ(normals, 19200);
    EXPECT_EQ(faces, 6400);

    const fs::path none = homePath() / "none.obj";
    const ToolRun refused = runVantorRender("mesh torus --out '" + none.string() + "'", ToolErrors::Captured);
    // An unknown mesh name ends with status 2, the output mentions "diamond", a name other than
    // the one asked for, and no output file is left behind.
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("diamond"), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(ObjectCommandsTest, TheCubeShowsSixStoredPicturesAndAFlickKeepsItTurning) {
    for (int c = 0; c < 6; ++c) {
        const fs::path picture = writeFlat("picture" + std::to_string(c) + ".png", sixColours[c]);
        ASSERT_EQ(runVantorRender("store add images '" + picture.string() + "'", ToolErrors::Captured).status, 0);
    }
    // A flick across the view, released at once, then two seconds of spin; a shot on the way.
    std::set<int> seen;
    // A set of sets, so shots showing the same colours collapse into one entry and its size is the
    // number of different views.
    std::set<std::set<int>> views;
    std::string outputs;
    for (const char* at : {"1.2", "1.6", "2.0"}) {
        const fs::path shot = homePath() / (std::string("shot") + at + ".png");
        const fs::path out = homePath() / "out.png";
        // Every shot time gets its own run with the same flick, so the three shots differ in the
        // moment they were taken. The final picture in out.png is not examined.
        const ToolRun run = runVantorRender(std::string("render --effect SpinningCubeEffect --size 160x120 --time 2 ") +
                                                "--input '0.1 drag 40 60 120 50 0.2' --input '" + at + " shot " +
                                                shot.string() + "' --out '" + out.string() + "'",
                                            ToolErrors::Captured);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::set<int> shown = coloursShown(shot);
        EXPECT_GE(shown.size(), 1u) << at;
        seen.insert(shown.begin(), shown.end());
        views.insert(shown);
        // Builds the failure text, one group of digits per shot: colours 0 and 3 followed by
        // colour 2 give "03 2 ".
        for (int c : shown) outputs += std::to_string(c);
        outputs += " ";
    }
    // Still turning after the flick: the shots show different faces, each its own stored picture.
    EXPECT_GE(seen.size(), 3u) << outputs;
    EXPECT_GE(views.size(), 2u) << outputs;
}

TEST_F(ObjectCommandsTest, PickingTheColourChooserTintsTheShownModelInPlace) {
    const fs::path white = writeFlat("white.png", {250, 250, 250, 255});
    // Renders the model with the extra options and returns the number of lit pixels and how many
    // of those are also high in blue. It uses EXPECT because the ASSERT macros return without a
    // value and cannot stand in a lambda that returns a pair. A picture that does not decode
    // yields 0 and 0, which fails the later check for more than 300 lit pixels.
    auto blueOf = [&](const std::string& extra) {
        const fs::path out = homePath() / "model.png";
        const ToolRun run = runVantorRender("render --effect ReflectiveModelEffect:3 --in '" + white.string() +
                                                "' --size 120x90 --frames 3 " + extra + " --out '" + out.string() + "'",
                                            ToolErrors::Captured);
        EXPECT_EQ(run.status, 0) << run.output;
        const auto picture = platform::ImageCodec::decodeFile(out);
        int blue = 0, lit = 0;
        if (picture)
            for (int y = 0; y < picture->height; ++y)
                for (int x = 0; x < picture->width; ++x) {
                    const std::uint8_t* p = picture->pixel(x, y);
                    // Red decides what counts as lit because white and yellow are both high in
                    // red, so the tint leaves this count comparable and shows up in the blue count
                    // alone.
                    if (p[0] > 150) {
                        ++lit;
                        blue += p[2] > 150;
                    }
                }
        return std::pair{lit, blue};
    };
    const auto [plainLit, plainBlue] = blueOf("");
    const auto [tintedLit, tintedBlue] = blueOf("--pick 12");
    // White before, yellow after: the same torus, lit as much, without blue.
    EXPECT_GT(plainLit, 300);
    // With 1000 lit pixels before the pick, more than 900 must be blue as well; afterwards 800 to
    // 1200 may be lit, and of 1000 lit fewer than 100 may keep their blue.
    EXPECT_GT(plainBlue, plainLit * 9 / 10);
    EXPECT_NEAR(tintedLit, plainLit, plainLit / 5);
    EXPECT_LT(tintedBlue, tintedLit / 10);
}

} // namespace
