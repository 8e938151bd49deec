#pragma once
// What the process heap does with freed memory.
//
// Loading a scene's bundles right after unloading the last scene's is fastest when the memory
// just freed is used again. Memory handed back to the system returns as fresh pages, each one
// faulted in and zeroed by the kernel, and that costs about three times the read of the bytes
// that fill it (64 MiB in 1 MiB assets: 24 ms against 7 ms for the read). The C library hands
// back the top of its heap as soon as a few MiB lie free there, and maps every block over its
// mmap threshold (128 KiB at first) afresh for each allocation, so whether a load reuses memory
// depends on what ran before it. The engine makes reuse the rule: blocks up to 32 MiB come
// from the heap and up to 128 MiB of free heap stays with the process; releasing unused assets
// (the memory cleanup's last step) hands all free memory back.
//
// Both calls change process-wide allocator settings and are safe from any thread. Where the C
// library has no such settings (or a sanitizer replaces the allocator) they do nothing.
namespace engine {

struct HeapPolicy {
    static constexpr int kLargestHeapBlock = 32 << 20;
    static constexpr int kFreeHeapKept = 128 << 20;

    // Every engine calls it when it is made; the first call sets the limits.
    static void KeepFreedMemoryForReuse();
    // Returns the heap's free memory to the system.
    static void ReturnFreedMemory();
};

}  // namespace engine
