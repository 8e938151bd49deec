#pragma once
// A mutable box through which a frame-stepped task hands a result to the task waiting for it:
// the waiting task makes the box (usually in a std::shared_ptr), passes it in, and reads
// `para` once the inner task has finished.
namespace KarvoSDK {

template <class T>
struct OutPara {
    T para{};
};

}  // namespace KarvoSDK
