#pragma once
// A big-endian binary record encoding:
//   signed/unsigned 32-bit: 4 bytes; signed 64-bit: 8 bytes (two's complement)
//   byte array: its length as signed 32-bit, then the bytes; string: its UTF-8 bytes as a byte array
//   Triple<string, int64, int64>: the three fields; Pair<string, list of string>: both fields
//   list, hash set: the element count as signed 32-bit, then each element (a set in its
//   enumeration order); map: the entry count, then each key and its value.
//
// Reading reverses each rule. A stream that ends inside a field throws engine::io::IOException
// "Bad file"; a negative length or count throws FormatException. Lengths are trusted only as
// far as the bytes really arrive, so a damaged length never allocates more than the stream holds.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/io/Stream.h"
#include "update/karvo/Pair.h"
#include "update/karvo/Triple.h"

namespace Karvo {

class Serialization {
public:
    static void WriteToStream(engine::io::Stream& s, int32_t value);
    static void WriteToStream(engine::io::Stream& s, uint32_t value);
    static void WriteToStream(engine::io::Stream& s, int64_t value);
    static void WriteToStream(engine::io::Stream& s, const std::vector<uint8_t>& value);
    static void WriteToStream(engine::io::Stream& s, const std::string& value);
    static void WriteToStream(engine::io::Stream& s, const Triple<std::string, int64_t, int64_t>& value);
    static void WriteToStream(engine::io::Stream& s, const Pair<std::string, std::vector<std::string>>& value);

    static void ReadFromStream(engine::io::Stream& s, int32_t& value);
    static void ReadFromStream(engine::io::Stream& s, uint32_t& value);
    static void ReadFromStream(engine::io::Stream& s, int64_t& value);
    static void ReadFromStream(engine::io::Stream& s, std::vector<uint8_t>& value);
    static void ReadFromStream(engine::io::Stream& s, std::string& value);
    static void ReadFromStream(engine::io::Stream& s, Triple<std::string, int64_t, int64_t>& value);
    static void ReadFromStream(engine::io::Stream& s, Pair<std::string, std::vector<std::string>>& value);

    template <class T>
    static void WriteToStream(engine::io::Stream& s, const std::vector<T>& list) {
        WriteCount(s, list.size());
        for (const T& item : list) WriteToStream(s, item);
    }
    template <class T, class H, class E>
    static void WriteToStream(engine::io::Stream& s, const std::unordered_set<T, H, E>& set) {
        WriteCount(s, set.size());
        for (const T& item : set) WriteToStream(s, item);
    }
    template <class T, class C>
    static void WriteToStream(engine::io::Stream& s, const std::set<T, C>& set) {
        WriteCount(s, set.size());
        for (const T& item : set) WriteToStream(s, item);
    }
    template <class K, class V, class H, class E>
    static void WriteToStream(engine::io::Stream& s, const std::unordered_map<K, V, H, E>& map) {
        WriteMap(s, map);
    }
    template <class K, class V, class C>
    static void WriteToStream(engine::io::Stream& s, const std::map<K, V, C>& map) {
        WriteMap(s, map);
    }

    template <class T>
    static void ReadFromStream(engine::io::Stream& s, std::vector<T>& list) {
        int32_t count = ReadCount(s);
        list.clear();
        for (int32_t i = 0; i < count; ++i) {
            T item{};
            ReadFromStream(s, item);
            list.push_back(std::move(item));
        }
    }
    template <class Set>
    requires requires(Set set, typename Set::value_type v) { set.insert(std::move(v)); }
    static void ReadSet(engine::io::Stream& s, Set& set) {
        int32_t count = ReadCount(s);
        set.clear();
        for (int32_t i = 0; i < count; ++i) {
            typename Set::value_type item{};
            ReadFromStream(s, item);
            set.insert(std::move(item));
        }
    }
    template <class T, class H, class E>
    static void ReadFromStream(engine::io::Stream& s, std::unordered_set<T, H, E>& set) {
        ReadSet(s, set);
    }
    template <class T, class C>
    static void ReadFromStream(engine::io::Stream& s, std::set<T, C>& set) {
        ReadSet(s, set);
    }
    template <class K, class V, class H, class E>
    static void ReadFromStream(engine::io::Stream& s, std::unordered_map<K, V, H, E>& map) {
        ReadMap(s, map);
    }
    template <class K, class V, class C>
    static void ReadFromStream(engine::io::Stream& s, std::map<K, V, C>& map) {
        ReadMap(s, map);
    }

private:
    static void WriteCount(engine::io::Stream& s, size_t count);
    static int32_t ReadCount(engine::io::Stream& s);

    template <class Map>
    static void WriteMap(engine::io::Stream& s, const Map& map) {
        WriteCount(s, map.size());
        for (const auto& [key, value] : map) {
            WriteToStream(s, key);
            WriteToStream(s, value);
        }
    }
    template <class Map>
    static void ReadMap(engine::io::Stream& s, Map& map) {
        int32_t count = ReadCount(s);
        map.clear();
        for (int32_t i = 0; i < count; ++i) {
            typename Map::key_type key{};
            typename Map::mapped_type value{};
            ReadFromStream(s, key);
            ReadFromStream(s, value);
            map[std::move(key)] = std::move(value);
        }
    }
};

}  // namespace Karvo
