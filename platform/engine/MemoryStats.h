#pragma once
// Memory statistics and full collections behind an interface tests can set.
//
// "Reserved memory" is the process's resident memory; "managed heap" is the script
// interpreter's heap, reported by a provider the script layer installs (0 until then).
// Collect runs every registered collector (the interpreter's full collection, releasing
// unused assets, ...) in registration order and counts the collections.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

enum class CollectMode {
    Forced,     // collect now, everything
    Optimized,  // the collector may choose to do less
};

class MemoryStats {
public:
    using HeapProvider = std::function<int64_t()>;
    using Collector = std::function<void(CollectMode)>;

    virtual ~MemoryStats() = default;

    // Bytes of memory the process holds.
    virtual int64_t ReservedMemory() const = 0;
    // Bytes of the script interpreter's heap; 0 while no provider is set.
    virtual int64_t ManagedHeap() const { return heapProvider_ ? heapProvider_() : 0; }
    // Replaces the provider (an empty one removes it).
    void SetManagedHeapProvider(HeapProvider provider) { heapProvider_ = std::move(provider); }

    // Registers a collector; the returned id removes it again.
    int AddCollector(Collector collector);
    void RemoveCollector(int id);

    // Runs the collectors. Ones added or removed while it runs take effect at the next call.
    virtual void Collect(CollectMode mode = CollectMode::Forced);
    int64_t collectionCount() const { return forcedCount_ + optimizedCount_; }
    int64_t forcedCollectionCount() const { return forcedCount_; }
    int64_t optimizedCollectionCount() const { return optimizedCount_; }

private:
    struct Entry {
        int id;
        Collector collector;
    };
    HeapProvider heapProvider_;
    std::vector<Entry> collectors_;
    int nextId_ = 1;
    int64_t forcedCount_ = 0, optimizedCount_ = 0;
};

// The running process's figures, read from /proc/self/statm (0 where it cannot be read).
// The file is opened once, on first use, and read again from its start at every call: the
// cleanup task asks every frame, and a frame should not open a file.
class SystemMemoryStats final : public MemoryStats {
public:
    SystemMemoryStats() = default;
    SystemMemoryStats(const SystemMemoryStats&) = delete;
    SystemMemoryStats& operator=(const SystemMemoryStats&) = delete;
    ~SystemMemoryStats() override;

    int64_t ReservedMemory() const override;

private:
    mutable int statm_ = -1;  // the open /proc/self/statm, -1 until first use or when it cannot be opened
    mutable bool opened_ = false;
};

// Figures a test sets; counts how often each was asked for. Collect still runs the
// registered collectors, so a test can check what a collection releases.
class TestMemoryStats final : public MemoryStats {
public:
    int64_t ReservedMemory() const override {
        ++reservedCalls_;
        return reserved_;
    }
    // The set value, or the installed provider's while none is set.
    int64_t ManagedHeap() const override {
        ++heapCalls_;
        return heapSet_ ? heap_ : MemoryStats::ManagedHeap();
    }
    void Collect(CollectMode mode = CollectMode::Forced) override {
        ++collectCalls_;
        lastMode_ = mode;
        MemoryStats::Collect(mode);
    }

    void SetReservedMemory(int64_t bytes) { reserved_ = bytes; }
    void SetManagedHeap(int64_t bytes) {
        heap_ = bytes;
        heapSet_ = true;
    }

    int reservedMemoryCalls() const { return reservedCalls_; }
    int managedHeapCalls() const { return heapCalls_; }
    int collectCalls() const { return collectCalls_; }
    CollectMode lastCollectMode() const { return lastMode_; }

private:
    int64_t reserved_ = 0, heap_ = 0;
    bool heapSet_ = false;
    mutable int reservedCalls_ = 0, heapCalls_ = 0;
    int collectCalls_ = 0;
    CollectMode lastMode_ = CollectMode::Forced;
};

}  // namespace engine
