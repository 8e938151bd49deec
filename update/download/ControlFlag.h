#pragma once
// The update manager's control flag, writable by anyone at any time. A running phase reads it
// at its check points: Continue goes on, Wait does no further work and checks again every
// frame, Quit stops the phase (it closes what it has open and fires EventId::Quit).
#include <cstdint>

namespace KarvoSDK {

enum class ControlFlag : int32_t {
    Continue = 0,
    Wait = 1,
    Quit = 2,
};

}  // namespace KarvoSDK
