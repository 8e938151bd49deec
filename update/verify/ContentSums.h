#pragma once
// The signed description of one release, "_sums", next to "_list" on the content server, and
// its signature "_sums.sig". `corvane pack --sign-key` writes both; a device that carries the
// publisher's public keys checks them before it plans an update.
//
// "_sums" (UTF-8, LF after every line, the last one too):
//   corvane-sums/1/<content version>            the header: format 1, the build's "resVer"
//   <name>/<size>/<sha256>                      one line per content file, in "_list" order
// The size is a decimal integer, the SHA-256 64 lowercase hexadecimal digits; names are plain
// content names. "_sums.sig" is the Ed25519 signature over the exact bytes of "_sums", as one
// Base64 line. Parse refuses anything else (FormatException naming the line and what is wrong),
// a name twice included.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KarvoSDK {

struct SumsEntry {
    std::string name;
    int64_t size = 0;
    std::string sha256;  // 64 lowercase hexadecimal digits

    bool operator==(const SumsEntry&) const = default;
};

class ContentSums {
public:
    static constexpr const char* kFileName = "_sums";
    static constexpr const char* kSignatureFileName = "_sums.sig";

    std::string version;
    std::vector<SumsEntry> entries;

    static std::string Format(const ContentSums& sums);
    static ContentSums Parse(std::string_view text);
    // The entry of that name, or null.
    const SumsEntry* Find(std::string_view name) const;
};

}  // namespace KarvoSDK
