/*
 * Tunes glibc's malloc; the calls are compiled out elsewhere.
 */
#include "platform/engine/HeapPolicy.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void HeapPolicy::KeepFreedMemoryForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // Setting either limit also stops glibc from adjusting its mmap threshold as the program
        // runs.
        mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
        mallopt(M_TRIM_THRESHOLD, kFreeHeapKept);
#endif
    });
}

void HeapPolicy::ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
