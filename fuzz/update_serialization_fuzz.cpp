// The record readers on arbitrary bytes: each read either decodes a value that encodes back to
// the bytes it consumed, or fails with "Bad file" (engine::io::IOException) or FormatException.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/karvo/Errors.h"
#include "update/karvo/Serialization.h"

namespace {

template <class T>
void Check(std::span<const uint8_t> bytes) {
    auto in = engine::io::MemoryStream::ReadOnly(bytes);
    T value{};
    try {
        Karvo::Serialization::ReadFromStream(in, value);
    } catch (const engine::io::IOException&) {
        return;
    } catch (const Karvo::FormatException&) {
        return;
    }
    engine::io::MemoryStream out;
    Karvo::Serialization::WriteToStream(out, value);
    auto consumed = bytes.first(static_cast<size_t>(in.Position()));
    auto written = out.GetBuffer();
    if (!std::equal(consumed.begin(), consumed.end(), written.begin(), written.end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            Check<int64_t>(bytes);
            break;
        case 1:
            Check<std::string>(bytes);
            break;
        case 2:
            Check<std::vector<std::string>>(bytes);
            break;
        case 3:
            Check<Karvo::Triple<std::string, int64_t, int64_t>>(bytes);
            break;
        case 4:
            Check<Karvo::Pair<std::string, std::vector<std::string>>>(bytes);
            break;
        // A map's encoding depends on its order, so only its decoding is checked here.
        default: {
            auto in = engine::io::MemoryStream::ReadOnly(bytes);
            std::unordered_map<std::string, std::vector<int32_t>> map;
            try {
                Karvo::Serialization::ReadFromStream(in, map);
            } catch (const engine::io::IoError&) {
            } catch (const Karvo::FormatException&) {
            }
        }
    }
    return 0;
}
