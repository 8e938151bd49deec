// The package index builder on arbitrary bytes: it builds an index (every entry inside the
// file's bounds as a start) or throws FormatException for a duplicated name.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/io/MemoryStream.h"
#include "update/android/Utility.h"
#include "update/karvo/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* base : {"", "bundles/"}) {
        auto stream = engine::io::MemoryStream::ReadOnly(std::span<const uint8_t>(data, size));
        KarvoSDK::Android::FileInfoIndex index;
        try {
            KarvoSDK::Android::Utility::GetFileInfosFromAPK(stream, base, index);
        } catch (const Karvo::FormatException&) {
            continue;
        }
        for (const auto& name : index.Names()) {
            const auto* info = index.Find(name);
            if (!info || info->start < 0 || info->start > static_cast<int64_t>(size)) std::abort();
        }
    }
    return 0;
}
