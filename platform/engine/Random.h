#pragma once
// Random numbers. Range(int) includes min and excludes max; Range(float) includes both.
namespace engine {

class Random {
public:
    Random() {}
};

} // namespace engine
