#pragma once
// The scripts' text cipher and digest: MD5 as 32 lower-case hex digits, and DES-CBC whose key
// and IV are both the first 8 characters of MD5(sKey), ciphertext as upper-case hex pairs.
// sKey is a secret setting (ciphers.hexKey) the scripts may replace; it is never logged.
// The key argument of Encrypt and Decrypt is accepted and not used: sKey always is.
#include <optional>
#include <string>

class MD5ToolsMgr {
public:
    static std::string sKey;

    MD5ToolsMgr() = default;

    static std::string MD5(const std::string& str);
    static std::string Encrypt(const std::string& Text, const std::optional<std::string>& key = std::nullopt);
    // Throws std::invalid_argument for a pair that is not hexadecimal, std::runtime_error
    // for a ciphertext that does not decrypt with the key.
    static std::string Decrypt(const std::string& Text, const std::optional<std::string>& key = std::nullopt);
};
