#pragma once

#include "tests/platform/scenegraph/SceneTestBundle.h"
#include "tests/support/GameDriver.h"

// The harness of the scene-graph games' tests: GameTest with the framework's texture and frame
// caches emptied at both ends, so that every test loads the bundle's maps, atlases and pictures
// afresh (or finds them missing when it points the bundle elsewhere).
class SceneGameTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        SceneTestBundle::emptyCaches();
    }
    void TearDown() override
    {
        SceneTestBundle::emptyCaches();
        GameTest::TearDown();
    }
};
