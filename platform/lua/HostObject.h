#pragma once
// A host object as a value on the C++ side: the shared handle and the class it was pushed as.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "platform/engine/Object.h"
#include "platform/lua/ClassInfo.h"

namespace engine::lua {

struct HostObject {
    std::shared_ptr<void> ptr;
    const ClassInfo* cls = nullptr;

    explicit operator bool() const { return ptr != nullptr; }
    // The engine object, when this is one.
    Object* engineObject() const { return cls && cls->toObject ? cls->toObject(ptr.get()) : nullptr; }
    // The object as a T (its class or a base of it), or null.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!ptr || !cls) return nullptr;
        if (void* p = CastUp(cls, ptr.get(), typeid(T))) return std::shared_ptr<T>(ptr, static_cast<T*>(p));
        if constexpr (std::is_base_of_v<Object, T>) {
            if (T* t = dynamic_cast<T*>(engineObject())) return std::shared_ptr<T>(ptr, t);
        }
        return nullptr;
    }
};

}  // namespace engine::lua
