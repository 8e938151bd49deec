#include "platform/engine/MemoryStats.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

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

SystemMemoryStats::~SystemMemoryStats() {
    if (statm_ >= 0) ::close(statm_);
}

int64_t SystemMemoryStats::ReservedMemory() const {
    if (!opened_) {
        opened_ = true;
        statm_ = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    }
    if (statm_ < 0) return 0;
    // statm: total program size, then resident set size, both in pages. A read from offset 0
    // gives the figures as they are now.
    char text[128];
    ssize_t n = 0;
    do {
        n = ::pread(statm_, text, sizeof text - 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return 0;
    text[n] = '\0';
    long long totalPages = 0, residentPages = 0;
    if (std::sscanf(text, "%lld %lld", &totalPages, &residentPages) != 2) return 0;
    return static_cast<int64_t>(residentPages) * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace engine
