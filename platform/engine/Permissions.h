#pragma once
// Runtime permissions behind an interface.
namespace engine {

class Permissions {
public:
    virtual ~Permissions() = default;
};

} // namespace engine
