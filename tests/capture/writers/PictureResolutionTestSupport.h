#pragma once

#include "capture/writers/PictureResolution.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"

// The cap's one-time set-up runs afresh in each test, reading the texture size of the current
// context as it does inside a picture pass, and the user default of a temporary home.
class PictureResolutionGLTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        PictureResolution::resetForTesting();
    }
    void TearDown() override {
        PictureResolution::resetForTesting();
        HeadlessGLTest::TearDown();
    }

    TempHome home;
};
