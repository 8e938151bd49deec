#include "platform/engine/MemoryStats.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace engine {

int MemoryStats::AddCollector(Collector collector) {
    int id = nextId_++;
    collectors_.push_back({id, std::move(collector)});
    return id;
}

void MemoryStats::RemoveCollector(int id) {
    collectors_.erase(
        std::remove_if(collectors_.begin(), collectors_.end(), [id](const Entry& e) { return e.id == id; }),
        collectors_.end());
}

void MemoryStats::Collect(CollectMode mode) {
    if (mode == CollectMode::Forced)
        ++forcedCount_;
    else
        ++optimizedCount_;
    // A copy, so a collector may add or remove collectors (or collect again) safely.
    const std::vector<Entry> collectors = collectors_;
    for (const Entry& entry : collectors) entry.collector(mode);
}

int64_t SystemMemoryStats::ReservedMemory() const {
    // statm: total program size, then resident set size, both in pages.
    std::ifstream statm("/proc/self/statm");
    int64_t totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) return 0;
    return residentPages * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace engine
