#pragma once
// Binds one interface event kind (see ui/UiEvent.h): New, AddListener(fn) -> token,
// RemoveListener(token), RemoveAllListeners, Invoke(...), ListenerCount; based on UiEventBase.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ui/UiEvent.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

template <class E, class... A>
void BindUiEventKind(ClassRegistry& classes, const std::string& name) {
    classes.Class<E>(name)
        .template Base<ui::UiEventBase>()
        .template Constructor<>()
        .Method("AddListener",
                [](E& e, std::function<void(A...)> fn) { return static_cast<double>(e.AddListener(std::move(fn))); })
        .Method("RemoveListener", [](E& e, double token) { e.RemoveListener(static_cast<uint64_t>(token)); })
        .Method("Invoke", [](const E& e, A... args) { e.Invoke(args...); });
}

// The view of a component's event as the script kind E, keeping the component alive.
template <class E, class C, class... A>
std::shared_ptr<E> EventView(C& component, Event<A...>& event) {
    return std::make_shared<E>(component.shared_from_this(), event);
}

}  // namespace engine::lua
