/*
 * Keeps one process-wide table from type name to factory, built on first use; adding a name again
 * replaces its factory.
 */
#include "platform/engine/ComponentRegistry.h"

#include "platform/engine/Component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

// A factory may return null, so the name is set only on a real component; the base TypeName() then
// reports it instead of the C++ type.
std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    auto c = it->second();
    if (c) c->typeName_ = name;
    return c;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [n, f] : factories_) names.push_back(n);
    return names;
}

}  // namespace engine
