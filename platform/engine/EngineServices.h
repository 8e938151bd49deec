#pragma once
// What an engine keeps for the layers above it: one shared object per type (the loaded
// bundles, the SDK simulations, the services' and the update driver's settings), made on
// first use and gone with the engine, so two engines in one process each have their own.
//
//   auto& bundles = EngineServices::OfCurrent().Get<LoadedBundles>();
//
// OfCurrent() is the current engine's set; code that runs with no engine at all (a tool, a
// unit test of one class) gets one process-wide set instead, never destroyed.
// Main thread only. Entries are destroyed in the reverse order of their making.
#include <memory>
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
        const size_t id = IdOf<T>();
        if (!Slot(id)) Fill(id, std::make_shared<T>());  // T's constructor may add entries too
        return std::static_pointer_cast<T>(Slot(id));
    }
    // The entry of type T, or null without making one.
    template <class T>
    std::shared_ptr<T> Find() const {
        const size_t id = IdOf<T>();
        return id < slots_.size() ? std::static_pointer_cast<T>(slots_[id]) : nullptr;
    }
    // Replaces the entry of type T (null removes it; the next Get makes a new one).
    template <class T>
    void Set(std::shared_ptr<T> value) {
        Fill(IdOf<T>(), std::move(value));
    }
    void Clear();

    static EngineServices& OfCurrent();

private:
    // Each type gets a small number of its own at its first use, so a lookup is an index.
    static size_t NextId();
    template <class T>
    static size_t IdOf() {
        static const size_t id = NextId();
        return id;
    }
    std::shared_ptr<void>& Slot(size_t id);
    void Fill(size_t id, std::shared_ptr<void> value);

    std::vector<std::shared_ptr<void>> slots_;  // by type number
    std::vector<size_t> made_;                  // the filled slots, in the order they were filled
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
