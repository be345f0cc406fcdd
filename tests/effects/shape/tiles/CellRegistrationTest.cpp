#include <gtest/gtest.h>

#include "tests/support/RegistrationFixture.h"

// Every cell, wall and mosaic class as the effect list and the tool make it by name: its base,
// whether it is a group and of how many variants, its flags; and that every variant draws at
// every size without a GL error.

namespace {

const RegisteredClass cellClasses[] = {
    {"PixelateEffect", "DirectionsEffect", 5, 0xa, false},
    {"PixelateHorizontalEffect", "PixelateEffect", 4, 0xa, false},
    {"MosaicEffect", "DirectionsEffect", 0, 0xa, false},
    {"PixelCensorEffect", "StandardEffect", 0, 0x400a, false},
    {"MosaicZoomEffect", "StandardEffect", 0, 0x20018, false},
    {"ShampooCommercialEffect", "StandardEffect", 0, 0x20018, false},
    {"MultiWallEffect", "DirectionsEffect", 0, 0x24010, false},
    {"SubdivisionEffect", "StandardEffect", 0, 0x24010, false},
    {"CheckerboardEffect", "StandardEffect", 0, 0x10, true},
    {"DiagonalSplitEffect", "StandardEffect", 0, 0x2, false},
    {"IllusionEffect", "StandardEffect", 5, 0x24002, false},
    {"AsteroidsEffect", "StandardEffect", 0, std::nullopt, false},
    {"TiledMatrixEffect", "StandardEffect", 0, 0x2000a, false},
    {"BlitSpinEffect", "StandardEffect", 0, 0x2400a, false},
    {"BlitFlipEffect", "StandardEffect", 0, 0x2400a, false},
    {"SplitReverseEffect", "StandardEffect", 0, std::nullopt, false},
    {"TileMosaicEffect", "StandardEffect", 0, 0x400a, false},
    {"PuzzleMosaicEffect", "StandardEffect", 0, std::nullopt, false},
};

class CellRegistrationTest : public RegistrationTest {};

TEST_F(CellRegistrationTest, EveryClassIsFoundByNameAsTheEffectListMakesIt) {
    expectFoundByName(cellClasses);
}

TEST_F(CellRegistrationTest, EveryVariantDrawsAtEverySize) {
    expectEveryVariantDraws(cellClasses);
}

} // namespace
