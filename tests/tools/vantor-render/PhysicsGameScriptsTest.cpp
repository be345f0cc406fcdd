// The physics games played from the tool as a new user would: a seeded script of touches and tilts,
// the state lines it prints, and shots that show the outcome where the move was.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/support/GameScriptPlay.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The view: the shorter side spans -1..1 effect units, 100 pixels each.
constexpr int viewWidth = 320, viewHeight = 200;
constexpr float pixelsPerUnit = 100;

struct Pixel {
    int x, y;
};

Pixel pixelOf(float effectX, float effectY) {
    return {int(std::lround(viewWidth / 2.0f + effectX * pixelsPerUnit)),
            int(std::lround(viewHeight / 2.0f - effectY * pixelsPerUnit))};
}

std::string at(Pixel p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

bool lit(const platform::Image& shot, Pixel p) {
    if (p.x < 0 || p.y < 0 || p.x >= shot.width || p.y >= shot.height) return false;
    const std::uint8_t* c = shot.pixel(p.x, p.y);
    return c[0] > 20 || c[1] > 20 || c[2] > 20;
}

// Mean channel difference over the box of half side `half` pixels about a pixel.
double differenceAbout(const platform::Image& a, const platform::Image& b, Pixel p, int half) {
    double sum = 0;
    long count = 0;
    for (int y = std::max(0, p.y - half); y < std::min(a.height, p.y + half); ++y)
        for (int x = std::max(0, p.x - half); x < std::min(a.width, p.x + half); ++x) {
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
            ++count;
        }
    return count ? sum / double(3 * count) : 0;
}

class PhysicsGameScriptsTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    }

    // Plays a game over the tool's own picture with a script in which "BEFORE" and "AFTER" name
    // two shots.
    GamePlay play(const std::string& game, const std::string& script, double seconds, unsigned seed = 1,
                  const std::string& size = std::to_string(viewWidth) + "x" + std::to_string(viewHeight)) const {
        return player.play(game, size, script, seconds, seed);
    }

    const GameScriptPlayer player{homePath()};
};

// The pin board's balls in board units, and the board units per effect unit.
std::vector<std::pair<float, float>> balls(const StateLine& state) {
    const std::vector<float> flat = numbers(state.at("balls"));
    std::vector<std::pair<float, float>> found;
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) found.emplace_back(flat[i], flat[i + 1]);
    return found;
}

// A ball pressed where the seeded board shows it is picked up and held still, follows the finger,
// and falls once the finger lifts; the shots show it where it was carried.
TEST_F(PhysicsGameScriptsTest, PinBoardBallIsPickedUpCarriedAndDropped) {
    const GamePlay seen = play("PachinkoEffect", "0.5 state\n", 0.6);
    ASSERT_PLAYED(seen, 1);
    const float unit = std::stof(seen.states[0].at("unit"));
    // The ball nearest the middle, well inside the view.
    const auto start = balls(seen.states[0]);
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (std::hypot(start[i].first, start[i].second) < std::hypot(start[chosen].first, start[chosen].second))
            chosen = i;
    const auto [bx, by] = start[chosen];
    const Pixel ball = pixelOf(bx / unit, by / unit);
    // Carried to the left wall's side of the board, high up.
    const float tx = -3, ty = 5;
    const Pixel target = pixelOf(tx / unit, ty / unit);
    const GamePlay played = play("PachinkoEffect",
                             "0.5 state\n0.5 shot BEFORE\n0.5 touch 1 " + at(ball) + "\n0.8 state\n0.8 move 1 " +
                                 at(target) + "\n1.2 state\n1.2 shot AFTER\n1.2 up 1\n1.6 state\n",
                             1.7);
    ASSERT_PLAYED(played, 4);
    ASSERT_TRUE(played.before && played.after);
    const std::string index = std::to_string(chosen);
    EXPECT_EQ(played.states[1].at("dragged"), index);
    EXPECT_EQ(balls(played.states[1])[chosen], balls(played.states[0])[chosen]) << "held still";
    const auto carried = balls(played.states[2])[chosen];
    EXPECT_NEAR(carried.first, tx, 0.1f);
    EXPECT_NEAR(carried.second, ty, 0.1f);
    EXPECT_EQ(played.states[3].at("dragged"), "-1");
    EXPECT_LT(balls(played.states[3])[chosen].second, ty - 0.3f) << "it falls once let go";
    EXPECT_TRUE(lit(*played.after, target)) << "the carried ball is drawn under the finger";
}

// Tilted upside down, the board's balls fall upwards: gravity points up the screen and the balls
// rise. The reading is the device's, turned to the screen: a tall view is held upright, a wide one
// on its side.
TEST_F(PhysicsGameScriptsTest, PinBoardTiltedUpsideDownSendsTheBallsUp) {
    struct Case {
        const char* size;
        const char* tilt;
        int width, height;
    };
    for (const Case c : {Case{"200x320", "0 1", 200, 320}, Case{"320x200", "1 0", 320, 200}}) {
        SCOPED_TRACE(c.size);
        const GamePlay played = play("PachinkoEffect",
                                 std::string("0.2 state\n0.2 shot BEFORE\n0.2 tilt ") + c.tilt +
                                     "\n2.2 state\n2.2 shot AFTER\n",
                                 2.3, 1, c.size);
        ASSERT_PLAYED(played, 2);
        ASSERT_TRUE(played.before && played.after);
        EXPECT_EQ(played.states[0].at("gravity"), "0,-10");
        EXPECT_EQ(played.states[1].at("gravity"), "0,10");
        const auto down = balls(played.states[0]), up = balls(played.states[1]);
        int risen = 0;
        for (std::size_t i = 0; i < down.size(); ++i) risen += up[i].second > down[i].second + 1;
        EXPECT_GE(risen, 8);
        // The lower half of the view empties.
        const auto litInLowerHalf = [&](const platform::Image& shot) {
            int count = 0;
            for (int y = c.height / 2; y < c.height; y += 4)
                for (int x = 0; x < c.width; x += 4) count += lit(shot, {x, y});
            return count;
        };
        EXPECT_GT(litInLowerHalf(*played.before), 40);
        EXPECT_LT(litInLowerHalf(*played.after), litInLowerHalf(*played.before) / 4);
    }
}

// A finger held on the snake's food steers the snake onto it: the snake grows by one segment in the
// food's colour, and new food is laid elsewhere.
TEST_F(PhysicsGameScriptsTest, SnakeSteeredOntoItsFoodGrows) {
    const GamePlay seen = play("SnakeEffect", "0.3 state\n", 0.4);
    ASSERT_PLAYED(seen, 1);
    const std::vector<float> food = numbers(seen.states[0].at("food"));
    const std::string colour = seen.states[0].at("foodColor");
    const Pixel finger = pixelOf(food[0], food[1]);
    const auto script = [&](const std::string& shotAt) {
        std::string lines = "0.3 state\n0.3 shot BEFORE\n0.3 touch 1 " + at(finger) + "\n";
        for (int tenth = 5; tenth <= 80; tenth += 5) {
            std::ostringstream time;
            time << tenth / 10.0;
            lines += time.str() + " state\n";
            if (time.str() == shotAt) lines += time.str() + " shot AFTER\n";
        }
        return lines;
    };
    const GamePlay played = play("SnakeEffect", script(""), 8.1);
    ASSERT_EQ(played.run.status, 0) << played.run.output;
    std::optional<StateLine> grown;
    for (const StateLine& state : played.states)
        if (state.at("length") == "2") {
            grown = state;
            break;
        }
    ASSERT_TRUE(grown) << played.run.output;
    EXPECT_EQ(grown->at("dead"), "no");
    EXPECT_EQ(grown->at("guiding"), "yes");
    EXPECT_EQ(numbers(grown->at("colors")).back(), std::stof(colour)) << "the head has the food's colour";
    const std::vector<float> head = numbers(grown->at("head"));
    EXPECT_LT(std::hypot(head[0] - food[0], head[1] - food[1]), 0.2f) << "the food became the head";
    EXPECT_NE(grown->at("food"), seen.states[0].at("food"));

    // The grown snake seen where it ate, and the new food drawn where the state says.
    const GamePlay shown = play("SnakeEffect", script(grown->at("t")), 8.1);
    ASSERT_TRUE(shown.before && shown.after);
    const std::vector<float> next = numbers(grown->at("food"));
    EXPECT_TRUE(lit(*shown.after, pixelOf(head[0], head[1])));
    EXPECT_TRUE(lit(*shown.after, pixelOf(next[0], next[1])));
    EXPECT_FALSE(lit(*shown.before, pixelOf(next[0], next[1])));
}

// Pinball (offered by no menu, found by its class name): a single click in the plunger zone
// launches nothing, a drag held there pulls the plunger and launches the ball when let go.
TEST_F(PhysicsGameScriptsTest, PinballPlungerLaunchesOnlyAfterAHeldDrag) {
    const Pixel zone{315, 150};
    const GamePlay clicked = play("PinballEffect", "0.5 tap " + at(zone) + "\n1.5 state\n", 1.6);
    ASSERT_PLAYED(clicked, 1);
    EXPECT_EQ(clicked.states[0].at("held"), "yes");
    EXPECT_EQ(clicked.states[0].at("returning"), "no");
    EXPECT_NEAR(numbers(clicked.states[0].at("at"))[1], 21.91f, 0.1f);

    std::string drag = "0.5 touch 1 " + at(zone) + "\n";
    for (int i = 1; i <= 10; ++i) drag += "0.5 move 1 " + at({zone.x, zone.y + i}) + "\n";
    const GamePlay launched = play("PinballEffect", drag + "0.7 state\n0.7 up 1\n0.9 state\n", 1);
    ASSERT_PLAYED(launched, 2);
    EXPECT_EQ(launched.states[0].at("held"), "yes");
    EXPECT_GT(std::stof(launched.states[0].at("pull")), 0.3f);
    EXPECT_EQ(launched.states[1].at("held"), "no");
    EXPECT_LT(numbers(launched.states[1].at("at"))[1], 19.0f) << "thrown up the lane";
}

// A click on the left half kicks the left flipper up; the right flipper and the rest of the table
// stay as they were.
TEST_F(PhysicsGameScriptsTest, PinballClickOnTheLeftKicksTheLeftFlipper) {
    const GamePlay played = play("PinballEffect", "0.5 state\n0.5 shot BEFORE\n0.5 tap 60 150\n0.6 state\n0.6 shot AFTER\n", 0.7);
    ASSERT_PLAYED(played, 2);
    ASSERT_TRUE(played.before && played.after);
    const std::vector<float> rest = numbers(played.states[0].at("flippers"));
    const std::vector<float> kicked = numbers(played.states[1].at("flippers"));
    EXPECT_LT(kicked[0], rest[0] - 20) << "the left flipper swung up";
    EXPECT_NEAR(kicked[1], rest[1], 0.5f);
    // Round the left flipper (pivot at table (11.2, 56)) and the right one (25.8, 56), in pixels.
    const float maxX = float(viewWidth) / viewHeight, maxY = 1;
    const auto tablePixel = [&](float a, float b) { return pixelOf((a / 40 - 0.5f) * 2 * maxX, (0.5f - b / 60) * 2 * maxY); };
    const Pixel left = tablePixel(14.5f, 55), right = tablePixel(22.5f, 55);
    EXPECT_GT(differenceAbout(*played.before, *played.after, left, 12), 8);
    EXPECT_LT(differenceAbout(*played.before, *played.after, right, 12), 1.5);
    EXPECT_LT(differenceAbout(*played.before, *played.after, tablePixel(20, 20), 30), 1.5) << "the bumpers";
}

} // namespace
