/*
 * Puts shots, invaders and shield cells exactly where a case needs them, then reads the game's
 * state back. The cases start from quietGame, except the one that times the rising shields, and
 * those about shots use shootAt, which moves a single shot without running a frame, so nothing
 * else changes before the checks. Cases that depend on time run frames through the GameDriver
 * instead. A test that edits the grid of invaders recounts it before going on. The shield mask is
 * indexed by row, then column, with row 0 at the bottom of its band and zero meaning a cleared
 * cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/games/plain/SpaceInvadersEffect.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/support/GameDriver.h"

namespace {

using invaders::Shot;
constexpr int maskColumns = SpaceInvadersEffect::maskColumns, maskRows = SpaceInvadersEffect::maskRows;

class SpaceInvadersEffectTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The label test reads alpha straight after a tap, so view animations must finish at once.
        // The animator is shared, which is why TearDown has to switch this off again for later
        // tests.
        platform::ViewAnimator::shared().setInstant(true);
    }
    void TearDown() override {
        platform::ViewAnimator::shared().setInstant(false);
        GameTest::TearDown();
    }

    // A game whose invaders stand still far above, with no shot flying.
    GameDriver quietGame() {
        GameDriver game = play<SpaceInvadersEffect>(portrait);
        game.frames(1);
        auto& invaders = game.as<SpaceInvadersEffect>();
        invaders.placeBlock(-0.676f, 1.4f);
        // Cleared after the frame above, so a shot fired during that frame is gone too and slot 0
        // is free for shootAt.
        for (Shot& shot : invaders.shots()) shot.active = false;
        return game;
    }

    // Fills the whole width of the mask, also where the game's own shields leave columns empty, so
    // that a shot can meet shield at the very edges. It also saves waiting for the shields to
    // rise, as quietGame has run only one frame.
    static void fillShields(SpaceInvadersEffect& invaders, std::uint8_t value) {
        for (auto& row : invaders.shields()) row.fill(value);
    }

    // A shot standing still where it is put, moved once.
    static void shootAt(SpaceInvadersEffect& invaders, float x, float y, float h, bool player) {
        Shot& shot = invaders.shots()[0];
        shot = Shot{x, y, h, 0, true, player};
        invaders.moveShot(shot);
    }
};

// The shot reaches from y up to y + h, and the band lies between -0.9 and -0.6. The expected
// column is (x + 1) * 100 rounded down: x = 0.5 gives 150, and 0.9999 gives 199, while x = 1 would
// fall one past the last column.
struct CraterCase {
    const char* name;
    float x, y, h;
    int column; // of the crater's middle
};

// A shot into a full mask clears its column's cells and a crater round them, never outside the
// mask: at its sides, and when the shot reaches past the band's top or bottom.
TEST_F(SpaceInvadersEffectTest, CratersStayInsideTheMask) {
    const std::vector<CraterCase> cases = {
        {"left edge", -1, -0.8f, 0.05f, 0},
        {"right edge", 0.9999f, -0.8f, 0.05f, maskColumns - 1},
        {"long shot through the whole band and above", 0.0f, -1.0f, 0.6f, 100},
        {"from below the band", 0.5f, -0.95f, 0.1f, 150},
    };
    for (const CraterCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = quietGame();
        auto& invaders = game.as<SpaceInvadersEffect>();
        fillShields(invaders, 255);
        shootAt(invaders, c.x, c.y, c.h, true);
        EXPECT_FALSE(invaders.shots()[0].active) << "the shield stops the shot";
        int cleared = 0;
        for (int row = 0; row < maskRows; ++row)
            for (int column = 0; column < maskColumns; ++column) {
                if (invaders.shields()[std::size_t(row)][std::size_t(column)] != 0) continue;
                ++cleared;
                // At the edges this also catches a crater that wraps round to the far side: a shot
                // at column 0 may clear columns 0 to 3 only.
                EXPECT_LE(std::abs(column - c.column), 3) << "row " << row << " column " << column;
            }
        EXPECT_GT(cleared, 4);
    }
}

TEST_F(SpaceInvadersEffectTest, ACraterHasARaggedEdge) {
    GameDriver game = quietGame();
    auto& invaders = game.as<SpaceInvadersEffect>();
    fillShields(invaders, 255);
    // One cell of the mask: column 100, row 10.
    shootAt(invaders, 0.001f, -0.9f + 10.5f * 0.3f / maskRows, 0.001f, false);
    const auto& mask = invaders.shields();
    EXPECT_EQ(mask[10][100], 0);
    EXPECT_EQ(mask[12][101], 0) << "within the middle's reach";
    // Row 13 lies three rows from the middle, where only alternate cells go: 13 + 100 is odd and
    // cleared, 13 + 101 is even and stays. Column 104 is four away, beyond the crater's reach of
    // three.
    EXPECT_EQ(mask[13][100], 0) << "an odd cell of the block";
    EXPECT_NE(mask[13][101], 0) << "an even cell outside the middle stays";
    EXPECT_NE(mask[10][104], 0) << "outside the block";
}

struct HitCase {
    const char* name;
    float dx, dy; // from the block's top left
    bool hit;
};

TEST_F(SpaceInvadersEffectTest, APlayerShotHitsOnlyInsideALivingInvader) {
    const std::vector<HitCase> cases = {
        {"inside column 2, row 1", 2 * 0.233f + 0.1f, 0.2f + 0.08f, true},
        {"between columns", 2 * 0.233f + 0.2f, 0.2f + 0.08f, false},
        {"between rows", 2 * 0.233f + 0.1f, 0.2f + 0.18f, false},
        {"left of the block", -0.05f, 0.08f, false},
        {"below the block", 0.1f, 5 * 0.2f + 0.05f, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = quietGame();
        auto& invaders = game.as<SpaceInvadersEffect>();
        const int left = invaders.invadersLeft();
        shootAt(invaders, invaders.arrayX() + c.dx, invaders.arrayY() - c.dy, 0.1f, true);
        EXPECT_EQ(invaders.invadersLeft(), c.hit ? left - 1 : left);
        EXPECT_EQ(invaders.shots()[0].active, !c.hit);
        if (c.hit) {
            EXPECT_FALSE(invaders.invader(2, 1));
            EXPECT_EQ(invaders.particles().groups().size(), 1u);
        }
    }
    GameDriver game = quietGame();
    auto& invaders = game.as<SpaceInvadersEffect>();
    invaders.setInvader(2, 1, false);
    invaders.countInvaders();
    // The same spot as the hit in the first case, so only the missing invader can make the
    // difference.
    shootAt(invaders, invaders.arrayX() + 2 * 0.233f + 0.1f, invaders.arrayY() - 0.28f, 0.1f, true);
    EXPECT_TRUE(invaders.shots()[0].active) << "a dead invader lets the shot through";
}

TEST_F(SpaceInvadersEffectTest, TheBlockSpeedsUpAsInvadersFall) {
    EXPECT_FLOAT_EQ(SpaceInvadersEffect::blockSpeed(30), 2.5f / 30);
    EXPECT_FLOAT_EQ(SpaceInvadersEffect::blockSpeed(1), 2.5f);
    GameDriver game = quietGame();
    auto& invaders = game.as<SpaceInvadersEffect>();
    for (int c = 0; c < SpaceInvadersEffect::columns; ++c)
        for (int r = 0; r < SpaceInvadersEffect::rows; ++r) invaders.setInvader(c, r, c == 2 && r == 0);
    // The speed follows the count of living invaders, so without a recount the block would still
    // move at the pace of a full one.
    invaders.countInvaders();
    const float x = invaders.arrayX();
    game.frames(6);
    // Six frames of 1/60 s at speed 2.5 move the block by 0.25, from -0.676 to -0.426.
    EXPECT_NEAR(invaders.arrayX() - x, 2.5f * 6 / 60, 1e-3f);
}

// An invader shot on the gun sets it exploding for 4 s, through which time runs at half speed
// and the block does not move sideways.
TEST_F(SpaceInvadersEffectTest, AHitGunExplodesInSlowMotion) {
    GameDriver game = quietGame();
    auto& invaders = game.as<SpaceInvadersEffect>();
    const invaders::Gun& gun = invaders.gun();
    shootAt(invaders, gun.x, gun.y2 + 0.02f, 0.1f, false);
    EXPECT_FLOAT_EQ(invaders.deathTimer(), 4);
    EXPECT_FALSE(invaders.shots()[0].active);
    const float x = invaders.arrayX();
    game.run(1);
    // One second of play takes a whole second off the timer, so the explosion itself is not
    // slowed; at half speed 3.5 would be left.
    EXPECT_NEAR(invaders.deathTimer(), 3, 0.05f);
    EXPECT_EQ(invaders.arrayX(), x);
}

TEST_F(SpaceInvadersEffectTest, InvadersWipeOutTheShieldTheyCover) {
    GameDriver game = quietGame();
    auto& invaders = game.as<SpaceInvadersEffect>();
    fillShields(invaders, 255);
    // Only row 0 is kept, since row 1 would span -0.7 to -0.86 and cover lower parts of the band
    // as well.
    for (int c = 0; c < SpaceInvadersEffect::columns; ++c)
        for (int r = 1; r < SpaceInvadersEffect::rows; ++r) invaders.setInvader(c, r, false);
    invaders.countInvaders();
    invaders.placeBlock(-0.676f, -0.5f);
    game.frames(1);
    // Row 0's invaders span -0.5..-0.66 and reach the band's top rows.
    EXPECT_EQ(invaders.shields()[maskRows - 1][std::size_t((-0.676f + 0.05f + 1) * 100)], 0);
    EXPECT_NE(invaders.shields()[0][std::size_t((-0.676f + 0.05f + 1) * 100)], 0);
}

// The three labels go once left, right and fire have each been tapped, and stay gone after the
// state is saved and restored into a new game.
TEST_F(SpaceInvadersEffectTest, TheLabelsGoOnceEveryControlIsUsed) {
    GameDriver game = quietGame();
    auto& invaders = game.as<SpaceInvadersEffect>();
    invaders.setUniqueName("SpaceInvadersEffect");
    platform::View view(platform::Rect::make(0, 0, 320, 480));
    invaders.createUIInView(&view);
    invaders.positionUIInRect(view.bounds(), false);
    invaders.setUIHidden(false);
    ASSERT_TRUE(invaders.label(0));
    EXPECT_EQ(invaders.label(0)->text(), "Tap here to go left");
    game.tap({0.1f, 0.95f});
    game.tap({0.9f, 0.95f});
    EXPECT_FALSE(invaders.directionsDone()) << "fire has not been tapped";
    EXPECT_FALSE(invaders.label(2)->isHidden());
    game.tap({0.5f, 0.3f});
    EXPECT_TRUE(invaders.directionsDone());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(invaders.label(i)->isHidden());
        EXPECT_EQ(invaders.label(i)->alpha(), 0);
    }

    platform::KeyedArchiver archiver;
    invaders.encodeRestorableState(archiver);
    const auto archive = platform::KeyedUnarchiver::fromString(archiver.toString());
    ASSERT_TRUE(archive);
    GameDriver restoredGame = quietGame();
    auto& restored = restoredGame.as<SpaceInvadersEffect>();
    restored.setUniqueName("SpaceInvadersEffect");
    // Restored before the labels exist, so createUIInView and setUIHidden(false) must both respect
    // the finished directions and not bring the labels back.
    restored.restoreState(*archive);
    EXPECT_TRUE(restored.directionsDone());
    platform::View second(platform::Rect::make(0, 0, 320, 480));
    restored.createUIInView(&second);
    restored.setUIHidden(false);
    EXPECT_TRUE(restored.label(0)->isHidden());
}

TEST_F(SpaceInvadersEffectTest, TheShieldsRiseOverThreeSeconds) {
    GameDriver game = play<SpaceInvadersEffect>(portrait);
    game.run(1.5f);
    const int half = game.as<SpaceInvadersEffect>().solidShieldCells();
    game.run(2);
    const int full = game.as<SpaceInvadersEffect>().solidShieldCells();
    EXPECT_EQ(full, 4 * 35 * maskRows);
    // Half of the three seconds should give about half the cells, within a tenth of the full
    // count; the exact count is taken at 3.5 s, when the rise is over.
    EXPECT_NEAR(half, full / 2, full / 10);
}

} // namespace
