#pragma once
// A pair of values, compared field by field, hashed by the Cantor pairing of the fields' codes.
#include <cstdint>
#include <functional>

#include "update/karvo/HashCode.h"

namespace Karvo {

template <class A, class B>
struct Pair {
    A first{};
    B second{};

    bool operator==(const Pair&) const = default;
    int32_t HashCode() const { return CantorPair(HashCodeOf(first), HashCodeOf(second)); }
};

}  // namespace Karvo

template <class A, class B>
struct std::hash<Karvo::Pair<A, B>> {
    size_t operator()(const Karvo::Pair<A, B>& p) const { return static_cast<uint32_t>(p.HashCode()); }
};
