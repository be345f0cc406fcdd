#pragma once

#include <cstdint>

namespace art {

// A small deterministic generator (splitmix64), so every run draws the same pictures.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                         // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

// Value and cellular noise on a torus: with an integer period p the noise repeats every p
// units in x and y, so pictures made of it tile without a seam.
class PeriodicNoise {
public:
    explicit PeriodicNoise(std::uint32_t seed) : seed_(seed) {}
    // Smooth value noise in [0, 1] with lattice period `period` cells.
    double value(double x, double y, int period) const { return value(x, y, period, period); }
    // The same with separate periods along x and y (for streaks and grain).
    double value(double x, double y, int periodX, int periodY) const;
    // Sum of octaves, each with twice the lattice frequency and `gain` times the weight; x and y in
    // [0, 1) tile units; result roughly in [0, 1].
    double fractal(double x, double y, int basePeriod, int octaves, double gain = 0.5) const;
    // Distance to the nearest of one jittered point per cell (cells per tile = period), in cell units.
    double cellular(double x, double y, int period) const;
    // The second-nearest distance minus the nearest: zero on the borders between cells.
    double cellBorder(double x, double y, int period) const;
    // A lattice hash in [0, 1).
    double hash(int x, int y, int salt = 0) const;

private:
    std::uint32_t seed_;
};

inline double smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline double mix(double a, double b, double t) { return a + (b - a) * t; }
double smoothstep(double e0, double e1, double x);
// Positive modulo for lattice indices.
inline int wrap(int i, int n) { return ((i % n) + n) % n; }

} // namespace art
