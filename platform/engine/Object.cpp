#include "platform/engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}
Object::~Object() = default;

void Object::Destroy(Object* object) {
    if (object == nullptr || !object->alive_) return;
    // Keep the object alive while it tears down, even if its owner drops the last handle.
    std::shared_ptr<Object> keep = object->weak_from_this().lock();
    object->OnDestroyObject();
    object->alive_ = false;
}

}  // namespace engine
