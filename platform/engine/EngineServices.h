#pragma once
// What an engine keeps for the layers above it: one shared object per type (the loaded
// bundles, the SDK simulations, the services' and the update driver's settings), made on
// first use and gone with the engine, so two engines in one process each have their own.
//
//   auto& bundles = EngineServices::OfCurrent().Get<LoadedBundles>();
//
// OfCurrent() is the current engine's set; code that runs with no engine at all (a tool, a
// unit test of one class) gets one process-wide set instead, kept until the process ends.
// Main thread only. Entries are destroyed in the reverse order of their making.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class EngineServices {
public:
    EngineServices() = default;
    ~EngineServices() { Clear(); }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // The entry of type T, made with T's default constructor when there is none yet.
    template <class T>
    T& Get() {
        return *GetShared<T>();
    }
    template <class T>
    std::shared_ptr<T> GetShared() {
        auto* slot = Slot(typeid(T));
        if (slot && *slot) return std::static_pointer_cast<T>(*slot);
        auto made = std::make_shared<T>();
        if (slot)
            *slot = made;
        else
            entries_.emplace_back(typeid(T), made);
        return made;
    }
    // The entry of type T, or null without making one.
    template <class T>
    std::shared_ptr<T> Find() const {
        for (auto& [type, value] : entries_)
            if (type == typeid(T)) return std::static_pointer_cast<T>(value);
        return nullptr;
    }
    // Replaces the entry of type T (null removes it; the next Get makes a new one).
    template <class T>
    void Set(std::shared_ptr<T> value) {
        if (auto* slot = Slot(typeid(T))) {
            *slot = std::move(value);
            return;
        }
        if (value) entries_.emplace_back(typeid(T), std::move(value));
    }
    void Clear();

    static EngineServices& OfCurrent();

private:
    std::shared_ptr<void>* Slot(std::type_index type);

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> entries_;
};

// A class's static field with one value per engine, for fields the scripts and the host's code
// name as statics that two engines must not share: reads and writes reach the current
// engine's value (EngineServices::OfCurrent()). `Tag` tells apart fields of the same type.
//
//   static inline PerEngine<struct LoaderTag, std::shared_ptr<Loader>> m_Loader;
//   m_Loader = std::make_shared<Loader>();   if (m_Loader) m_Loader->Init();
template <class Tag, class T>
class PerEngine {
public:
    T& get() const { return EngineServices::OfCurrent().Get<Slot>().value; }
    PerEngine& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    operator T&() const { return get(); }
    explicit operator bool() const { return static_cast<bool>(get()); }
    auto operator->() const { return get().operator->(); }
    void reset() { get() = T{}; }

private:
    struct Slot {
        T value{};
    };
};

}  // namespace engine
