#pragma once

#include "effects/time/DilateEffect.h"

// DilateEffect's minimum filter: dark places grow and small bright ones vanish.
class ErodeEffect : public DilateEffect {
public:
    ErodeEffect() { setErode(true); }
    explicit ErodeEffect(int sampleSize) : DilateEffect(sampleSize) { setErode(true); }
};
