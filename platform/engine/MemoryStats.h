#pragma once
// Memory statistics and full collections behind an interface tests can set.
namespace engine {

class MemoryStats {
public:
    virtual ~MemoryStats() = default;
};

} // namespace engine
