#include <gtest/gtest.h>

#include "effects/shape/objects/ReflectiveModelEffect.h"
#include "tests/support/RegistrationFixture.h"

// Every object seen in perspective as the effect list and the tool make it by name: its base,
// whether it is a group and of how many variants, its flags; and that every variant draws at
// every size.

namespace {

const RegisteredClass objectClasses[] = {
    {"CarouselEffect", "PictureFacesEffect", 2, 0x34020, true},
    {"SpinningCubeEffect", "PictureFacesEffect", 0, 0x14020, true},
    {"ZodEffect", "Rotating3DEffect", 4, 0x14020, true},
    {"WavingFlagEffect", "Rotating3DEffect", 0, 0x30022, true},
    {"Wall3DEffect", "Rotating3DEffect", 0, 0x10020, true},
    {"RubiksCubeEffect", "Rotating3DEffect", 0, 0x34023, true},
    {"GearsEffect", "Rotating3DEffect", 0, 0x34022, true},
    {"ColumnEffect", "StreamSceneEffect", 0, 0x34020, true},
    {"HoleEffect", "StreamSceneEffect", 2, 0x34020, true},
    {"ReflectiveModelEffect", "Rotating3DEffect", 13, 0x34020, true},
    {"SpinningPennyEffect", "Rotating3DEffect", 0, std::nullopt, true},
    {"ReflectiveModel2Effect", "ReflectiveModelEffect", 15, std::nullopt, true},
};

class ObjectRegistrationTest : public RegistrationTest {
protected:
    void TearDown() override {
        ReflectiveModelEffect::resetColourChooser();
        RegistrationTest::TearDown();
    }
};

TEST_F(ObjectRegistrationTest, EveryObjectIsFoundByNameAsTheEffectListMakesIt) {
    expectFoundByName(objectClasses);
}

TEST_F(ObjectRegistrationTest, EveryVariantDrawsAtEverySize) {
    expectEveryVariantDraws(objectClasses);
}

} // namespace
