#pragma once
// A helper component that runs frame-stepped routines for resource code that has no component
// of its own. Made at first access on a new persistent scene object "ResourceContinue".
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace com::tolva::plugin::res {

class ResourceEnumerator : public engine::Component {
public:
    // The one helper of the running engine; made again if its object was destroyed.
    static ResourceEnumerator& Instance();
    // Starts the routine on the helper; its first step runs inside this call.
    engine::RoutineHandle StartEnumerator(engine::Routine routine) { return StartRoutine(std::move(routine)); }

    std::string TypeName() const override { return "ResourceEnumerator"; }
    void Update() override {}

private:
    static inline std::weak_ptr<ResourceEnumerator> instance_;
};

}  // namespace com::tolva::plugin::res
