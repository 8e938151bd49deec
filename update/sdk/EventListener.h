#pragma once
// Receives the update manager's events, synchronously on the main thread from inside its
// steps; a listener may change the manager's control flag before returning.
#include <cstdint>

namespace KarvoSDK {

// The event numbers are defined with the update manager.
enum class EventId : int32_t;

class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnEvent(EventId id) = 0;
};

}  // namespace KarvoSDK
