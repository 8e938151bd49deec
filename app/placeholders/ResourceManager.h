#pragma once
// Placeholder for the script-side resource manager until it is built: Initialize runs its
// action at once, as a manager that is already initialised would.
#include <functional>

#include "platform/engine/Component.h"

namespace Pevrin {

class ResourceManager : public engine::Component {
public:
    bool isInitialed = false;
    bool useBundle = true;

    void Initialize(std::function<void()> action) {
        isInitialed = true;
        if (action) action();
    }
};

} // namespace Pevrin
