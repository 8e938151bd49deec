#pragma once
// Small helpers of the update SDK.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/io/Stream.h"
#include "update/karvo/Pair.h"
#include "update/karvo/Triple.h"

namespace Karvo {

class Util {
public:
    // Reads into buffer[0...] until `count` bytes have arrived or a read returns 0; returns
    // how many were read.
    static int ReadFile(engine::io::Stream& stream, uint8_t* buffer, int count);
    static int ReadFile(engine::io::Stream& stream, std::span<uint8_t> buffer, int count);
    static void WriteFile(engine::io::Stream& stream, std::span<const uint8_t> buffer);

    // start + scale * i / imax, or start + scale when imax is 0.
    static float CalculateProgress(float start, float scale, int64_t i, int64_t imax);

    // The value's bytes, most significant first.
    static std::vector<uint8_t> ToBigEndianByteArray(int32_t value);
    static std::vector<uint8_t> ToBigEndianByteArray(uint32_t value);
    static std::vector<uint8_t> ToBigEndianByteArray(int64_t value);

    // Two lowercase hexadecimal digits per byte, in order.
    static std::string HashToString(std::span<const uint8_t> bytes);
    // The length of the file at a platform path; 0 when there is no such file.
    static int64_t GetFileSize(const std::string& path);

    // `length` elements copied from `index`; std::out_of_range when they are not all there.
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>& array, size_t index, size_t length) {
        if (index > array.size() || length > array.size() - index)
            throw std::out_of_range("SubArray: " + std::to_string(length) + " elements from index " +
                                    std::to_string(index) + " do not fit in an array of " +
                                    std::to_string(array.size()));
        return std::vector<T>(array.begin() + static_cast<std::ptrdiff_t>(index),
                              array.begin() + static_cast<std::ptrdiff_t>(index + length));
    }

    // The mapped value, or the type's default (empty, 0).
    template <class Map, class Key>
    static typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key) {
        auto it = map.find(key);
        return it != map.end() ? it->second : typename Map::mapped_type{};
    }
    // The mapped value, or `fallback`: a value, or a function called only on a miss.
    template <class Map, class Key, class Fallback>
    static typename Map::mapped_type GetValueOrDefault(const Map& map, const Key& key, Fallback&& fallback) {
        auto it = map.find(key);
        if (it != map.end()) return it->second;
        if constexpr (std::is_invocable_v<Fallback>) {
            return std::forward<Fallback>(fallback)();
        } else {
            return std::forward<Fallback>(fallback);
        }
    }

    template <class A, class B>
    static Pair<A, B> MakePair(A a, B b) {
        return Pair<A, B>{std::move(a), std::move(b)};
    }
    template <class A, class B, class C>
    static Triple<A, B, C> MakeTriple(A a, B b, C c) {
        return Triple<A, B, C>{std::move(a), std::move(b), std::move(c)};
    }
};

}  // namespace Karvo
