#pragma once
// Small numeric helpers shared by the whole system.

#include <cstdint>

#include "platform/foundation/Geometry.h"

// The process-wide random generator (the BSD random()/srandom() pair). The main thread, the render
// queue and the texture queue all draw from it, so every use goes through one lock. It is seeded
// from the system's entropy source on first use.
//
// randomFloat: the next 31-bit value times 2^-31, so uniform in [0, 1) and never 1.
float randomFloat();
// The next 31-bit value (0 .. 2^31 - 1).
std::int32_t randomNext();
// Restarts the sequence from a seed; later draws anywhere in the process continue from it.
void randomSeed(unsigned int seed);
// Held across a reseed and the draws that must follow it without another thread's draws in
// between (recursive: randomNext and randomSeed may be called while holding it).
class RandomGeneratorLock {
public:
    RandomGeneratorLock();
    ~RandomGeneratorLock();
    RandomGeneratorLock(const RandomGeneratorLock&) = delete;
    RandomGeneratorLock& operator=(const RandomGeneratorLock&) = delete;
};

// The remainder of value / modulus in 0 .. modulus - 1 also for a negative value, where C++'s %
// keeps the dividend's sign (-1 % 3 is -1). Table indices made from differences of lattice or
// band numbers go through it. The modulus must be positive.
int positiveModulo(int value, int modulus);

platform::Point midPoint(platform::Point a, platform::Point b);
float lerpFloat(float a, float b, float t);
platform::Point lerpPoint(platform::Point a, platform::Point b, float t);
platform::Rect lerpRect(const platform::Rect& a, const platform::Rect& b, float t);

// Hue in degrees, saturation and value 0 .. 1. The hue is not wrapped: 360 and above, and
// negative hues, fall into the last sector's formula (v, p, q).
void hsvToRgb(float h, float s, float v, float& r, float& g, float& b);
