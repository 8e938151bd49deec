#include "platform/engine/Random.h"

#include <algorithm>

namespace engine {

Random::Random() {
    std::random_device source;
    std::seed_seq seed{source(), source(), source(), source()};
    engine_.seed(seed);
}

void Random::InitState(int seed) { engine_.seed(static_cast<uint32_t>(seed)); }

// A uniform draw in [0, bound) for bound >= 1: rejects the few draws past the largest
// multiple of `bound`, so no value is favoured.
uint32_t Random::Below(uint32_t bound) {
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % bound + 1) % bound;  // last accepted draw
    uint32_t draw;
    do draw = engine_();
    while (draw > limit);
    return draw % bound;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const int64_t span = static_cast<int64_t>(max) - min;  // 1 .. 2^32 - 1
    return static_cast<int>(min + static_cast<int64_t>(Below(static_cast<uint32_t>(span))));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(engine_() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
    const double t = value();
    const double result = min + (static_cast<double>(max) - min) * t;
    // Rounding to float must not step outside the two ends.
    return std::clamp(static_cast<float>(result), std::min(min, max), std::max(min, max));
}

}  // namespace engine
