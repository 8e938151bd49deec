/*
 * Provides an MD5 digest as text and a DES-CBC text cipher whose key comes from that same digest.
 * Because of this link, changing the digest's letter case would change the cipher key as well.
 */
#include "services/ciphers/MD5ToolsMgr.h"

#include <stdexcept>

#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Md5.h"
#include "services/ciphers/CipherText.h"
#include "services/filter/Utf16Text.h"

using namespace corvane::services;

std::string MD5ToolsMgr::sKey;

namespace {

engine::crypto::DesCbc Cipher(const char* who) {
    if (MD5ToolsMgr::sKey.empty())
        throw std::runtime_error(std::string(who) + ": no key is set (setting ciphers.hexKey)");
    // The first 8 hex characters are used as 8 bytes of text, not decoded to 4 bytes. BytesOf
    // returns a view, so keyText must be a named variable that is still alive when the constructor
    // reads it.
    std::string keyText = MD5ToolsMgr::MD5(MD5ToolsMgr::sKey).substr(0, 8);
    auto key = BytesOf(keyText);
    return engine::crypto::DesCbc(key, key);
}

}  // namespace

std::string MD5ToolsMgr::MD5(const std::string& str) { return HexEncodeLower(engine::crypto::Md5::Hash(BytesOf(str))); }

std::string MD5ToolsMgr::Encrypt(const std::string& Text, const std::optional<std::string>& /*key*/) {
    return HexEncodeUpper(Cipher("MD5ToolsMgr.Encrypt").Encrypt(BytesOf(Text)));
}

std::string MD5ToolsMgr::Decrypt(const std::string& Text, const std::optional<std::string>& /*key*/) {
    const char* who = "MD5ToolsMgr.Decrypt";
    auto cipher = Cipher(who);
    return DecryptToText(cipher, HexDecodePairs(Text, who), who);
}
