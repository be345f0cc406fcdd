/*
 * Provides random draws, interpolation and colour conversion. Every draw or reseed here passes
 * through RandomGeneratorLock, whose constructor takes the mutex before it seeds, so the one-time
 * seeding is finished before a number is drawn.
 */
#include "engine/render/Numeric.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sys/random.h>

namespace {

std::recursive_mutex& generatorMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

void seedFromEntropyOnce()
{
    static const bool seeded = [] {
        unsigned int seed = 0;
        // A failed or short read falls back to the clock.
        if (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed))
            seed = static_cast<unsigned int>(std::time(nullptr));
        srandom(seed);
        return true;
    }();
    (void)seeded;
}

} // namespace

// For -1 and 3 the steps give -1, 2, 2; for 4 they give 1, 4, 1, so the second % is needed for
// positive values. The sum cannot overflow while the modulus is at most 2^30.
int positiveModulo(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

RandomGeneratorLock::RandomGeneratorLock()
{
    generatorMutex().lock();
    seedFromEntropyOnce();
}

RandomGeneratorLock::~RandomGeneratorLock()
{
    generatorMutex().unlock();
}

std::int32_t randomNext()
{
    RandomGeneratorLock lock;
    return static_cast<std::int32_t>(random());
}

void randomSeed(unsigned int seed)
{
    // The lock does the entropy seeding first; otherwise the next draw would do it and overwrite
    // this seed.
    RandomGeneratorLock lock;
    srandom(seed);
}

float randomFloat()
{
    // 2^-31 in double, then to float: a value just below 2^31 must not round up to 1.0f.
    const double value = static_cast<double>(randomNext()) * (1.0 / 2147483648.0);
    const float result = static_cast<float>(value);
    return result < 1.0f ? result : std::nextafter(1.0f, 0.0f);
}

platform::Point midPoint(platform::Point a, platform::Point b)
{
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

float lerpFloat(float a, float b, float t)
{
    // t is not clamped, so values outside 0 .. 1 extrapolate.
    return a * (1.0f - t) + b * t;
}

platform::Point lerpPoint(platform::Point a, platform::Point b, float t)
{
    return {lerpFloat(a.x, b.x, t), lerpFloat(a.y, b.y, t)};
}

platform::Rect lerpRect(const platform::Rect& a, const platform::Rect& b, float t)
{
    return platform::Rect::make(lerpFloat(a.origin.x, b.origin.x, t), lerpFloat(a.origin.y, b.origin.y, t),
                                lerpFloat(a.size.width, b.size.width, t),
                                lerpFloat(a.size.height, b.size.height, t));
}

void hsvToRgb(float h, float s, float v, float& r, float& g, float& b)
{
    if (s == 0.0f) {
        r = g = b = v;
        return;
    }
    const float x = h / 60.0f;
    const int i = static_cast<int>(std::floor(x));
    // Hue 90 gives sector 1 and f = 0.5; with full saturation and value, q is 0.5 and the colour
    // is (0.5, 1, 0).
    const float f = x - static_cast<float>(i);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}
