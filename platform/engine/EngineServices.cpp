#include "platform/engine/EngineServices.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Engine.h"

namespace engine {

void EngineServices::Clear() {
    // Later entries may hold on to earlier ones: let them go first, one at a time, so an entry
    // whose destructor reaches the set again finds it whole.
    while (!made_.empty()) {
        auto last = std::move(slots_[made_.back()]);
        made_.pop_back();
        last.reset();
    }
}

size_t EngineServices::NextId() {
    static std::atomic<size_t> next{0};
    return next++;
}

std::shared_ptr<void>& EngineServices::Slot(size_t id) {
    if (id >= slots_.size()) slots_.resize(id + 1);
    return slots_[id];
}

void EngineServices::Fill(size_t id, std::shared_ptr<void> value) {
    auto& slot = Slot(id);
    made_.erase(std::remove(made_.begin(), made_.end(), id), made_.end());
    if (value) made_.push_back(id);
    slot = std::move(value);
}

EngineServices& EngineServices::OfCurrent() {
    if (Engine* e = Engine::TryCurrent()) return e->services();
    // Never destroyed: what outlives every engine may still reach it while the process ends.
    static auto* withoutEngine = new EngineServices();
    return *withoutEngine;
}

}  // namespace engine
