#include "platform/engine/EngineServices.h"

#include "platform/engine/Engine.h"

namespace engine {

void EngineServices::Clear() {
    // Later entries may hold on to earlier ones: let them go first, one at a time, so an entry
    // whose destructor reaches the set again finds it whole.
    while (!entries_.empty()) {
        auto last = std::move(entries_.back().second);
        entries_.pop_back();
        last.reset();
    }
}

std::shared_ptr<void>* EngineServices::Slot(std::type_index type) {
    for (auto& [t, value] : entries_)
        if (t == type) return &value;
    return nullptr;
}

EngineServices& EngineServices::OfCurrent() {
    if (Engine* e = Engine::TryCurrent()) return e->services();
    static EngineServices withoutEngine;
    return withoutEngine;
}

}  // namespace engine
