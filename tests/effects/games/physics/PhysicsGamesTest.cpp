#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/GameDriver.h"

namespace {

struct PhysicsGame {
    const char* name;
    const char* base;
    int registryIndex; // -1: built but offered by no menu
    std::int32_t flags;
};

const PhysicsGame physicsGames[] = {
    {"PachinkoEffect", "PlainEffect", 125, 0x34020},
    {"SnakeEffect", "DirectionsEffect", 129, 0x14004},
    {"PinballEffect", "StandardEffect", -1, 0},
};

int registryIndexOf(const char* name) {
    for (int i = 0; effectRegistry[i]; ++i)
        if (std::strcmp(effectRegistry[i], name) == 0) return i;
    return -1;
}

class PhysicsGamesTest : public GameTest {};

// Each game is found by name with its base, its place in the effect list and its flags, and plays a
// few seconds at both aspects, full screen and in a menu cell, without a GL error.
TEST_F(PhysicsGamesTest, EveryGameIsFoundByNameAndPlaysAtEverySize) {
    auto& registry = platform::ClassRegistry::shared();
    for (const PhysicsGame& g : physicsGames) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(registry.superclassOf(g.name), g.base);
        EXPECT_EQ(registryIndexOf(g.name), g.registryIndex);
        if (g.registryIndex >= 0) {
            EXPECT_EQ(LoadEffectsScene::flagsForName(g.name), g.flags);
        }
        for (const platform::Size size : {landscape, portrait})
            for (const bool fullScreen : {true, false}) {
                GameDriver game(registry.createAs<Effect>(g.name), size, fullScreen, *environment, *picture);
                game.step = 0.05f;
                game.run(4);
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
                EXPECT_FALSE(game.effect().stateDescription().empty());
            }
    }
}

} // namespace
