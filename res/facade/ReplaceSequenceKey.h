#pragma once
// Moves a waiting request of a pipe from one sequence key to another (LoadingQueueReplace of
// both loaders). True when `srcIndex` was found; a `destIndex` already used in the pipe is an
// error of the caller and throws std::invalid_argument.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace com::tolva::plugin::res {

template <class Waiting>
bool ReplaceSequenceKey(Waiting& waiting, int pipe, uint64_t srcIndex, uint64_t destIndex) {
    auto it = waiting.find(srcIndex);
    if (it == waiting.end()) return false;
    if (srcIndex != destIndex && waiting.count(destIndex) != 0)
        throw std::invalid_argument("LoadingQueueReplace: the key " + std::to_string(destIndex) +
                                    " is already used in pipe " + std::to_string(pipe));
    auto node = waiting.extract(it);
    node.key() = destIndex;
    waiting.insert(std::move(node));
    return true;
}

}  // namespace com::tolva::plugin::res
