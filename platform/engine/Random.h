#pragma once
// Random numbers. Range(int) includes min and excludes max; Range(float) includes both.
//
// A 32-bit Mersenne Twister, seeded from the operating system's random source unless
// InitState gives a seed. The mapping from draws to ranges is our own (not the standard
// library's distributions), so a seed gives the same numbers on every build.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    Random();

    // Restarts the sequence: the same seed gives the same numbers.
    void InitState(int seed);

    // An integer in [min, max); min when max <= min. Every value is equally likely.
    int Range(int min, int max);
    // A number between min and max, both included (either order).
    float Range(float min, float max);
    // A number in [0, 1], both included.
    float value();

private:
    uint32_t Below(uint32_t bound);

    std::mt19937 engine_;
};

}  // namespace engine
