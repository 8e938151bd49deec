// Fuzz target: both string ciphers' decryptors on arbitrary text (errors must be exceptions,
// never crashes), and both round trips on the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "services/ciphers/DESEncrypt.h"
#include "services/ciphers/MD5ToolsMgr.h"
#include "services/filter/Utf16Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    DESEncrypt::sKey = "fuzzing server key";
    MD5ToolsMgr::sKey = "FUZZINGHEXKEY";
    try {
        DESEncrypt::DecryptString(text);
    } catch (const std::exception&) {
    }
    try {
        MD5ToolsMgr::Decrypt(text);
    } catch (const std::exception&) {
    }
    // Decryption gives text, so a round trip returns the input as the platform reads it.
    std::string asText = corvane::services::ToUtf8(corvane::services::ToUtf16(text));
    if (DESEncrypt::DecryptString(DESEncrypt::EncryptString(text)) != asText) std::abort();
    if (MD5ToolsMgr::Decrypt(MD5ToolsMgr::Encrypt(text)) != asText) std::abort();
    return 0;
}
