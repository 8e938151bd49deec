#pragma once
// Component types by name, so scene data and scripts can add components by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& name) {
        Add(name, [] { return std::make_shared<T>(); });
    }
    void Add(const std::string& name, Factory factory);
    // A new, unattached component of that type, with its type name set; null if unknown.
    std::shared_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
