#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

// The scenes in space from the tool as a user drives them: a tap sends a firework to the tapped
// point, the juggler's count steps from its strip, and the oval fades into a chosen background.

namespace fs = std::filesystem;

namespace {

class SpaceEffectsToolTest : public TempHomeTest {
protected:
    // Renders at 192 x 128 and answers the output; the run's printed lines go to `printed`.
    std::optional<platform::Image> render(const std::string& arguments, std::string* printed = nullptr) {
        const fs::path out = homePath() / ("out" + std::to_string(++runs_) + ".png");
        const ToolRun run =
            runVantorRender("render --size 192x128 --seed 3 --out '" + out.string() + "' " + arguments, ToolErrors::Captured);
        EXPECT_EQ(run.status, 0) << run.output;
        if (printed) *printed = run.output;
        return platform::ImageCodec::decodeFile(out);
    }
    // How many pixels of a box (from the top left) are lit above a level.
    static int litPixels(const platform::Image& image, int x0, int y0, int w, int h) {
        int lit = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint8_t* p = image.pixel(x, y);
                if (std::max({p[0], p[1], p[2]}) > 60) ++lit;
            }
        return lit;
    }
    static double difference(const platform::Image& a, const platform::Image& b, int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                int most = 0;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]));
                sum += most;
            }
        return sum / (w * h);
    }
    int runs_ = 0;
};

TEST_F(SpaceEffectsToolTest, ATapSendsAFireworkThatBurstsAroundTheTappedPoint) {
    // The automatic launches aim at the middle half of the width; the tap goes right of it.
    std::string printed;
    const auto tapped =
        render("--effect FireworksEffect --time 2.5 --input '0.2 tap 176 24' --input '2.5 state'", &printed);
    const auto untouched = render("--effect FireworksEffect --time 2.5");
    ASSERT_TRUE(tapped && untouched);
    EXPECT_NE(printed.find("auto=0"), std::string::npos) << printed;
    EXPECT_GT(litPixels(*tapped, 164, 12, 24, 24), 60) << "the burst round the tapped point";
    EXPECT_LT(litPixels(*untouched, 164, 12, 24, 24), 5);
}

TEST_F(SpaceEffectsToolTest, TheJugglersCountStepsFromItsStrip) {
    std::string once, twice;
    ASSERT_TRUE(render("--effect JugglerEffect --time 0.5 --pick 3 --input '0.5 state'", &once));
    ASSERT_TRUE(render("--effect JugglerEffect --time 0.5 --pick 3 --pick 3 --input '0.5 state'", &twice));
    EXPECT_NE(once.find("balls=6"), std::string::npos) << once;
    EXPECT_NE(twice.find("balls=2"), std::string::npos) << twice;
}

TEST_F(SpaceEffectsToolTest, TheOvalFadesIntoAChosenBackground) {
    const auto oval = render("--effect CircleWithBackgroundEffect --background 'GradientBackground(2)'");
    const auto gradient = render("--background 'GradientBackground(2)'");
    ASSERT_TRUE(oval && gradient);
    EXPECT_GT(difference(*oval, *gradient, 86, 54, 20, 20), 20) << "the picture in the middle";
    EXPECT_LT(difference(*oval, *gradient, 0, 0, 16, 16), 2) << "the gradient in the corners";
    EXPECT_LT(difference(*oval, *gradient, 176, 112, 16, 16), 2);
}

} // namespace
