/*
 * Encrypts text to Base64 and decrypts it again, with both directions building their cipher in one
 * helper so that key and IV agree. The key is derived from sKey on each call, so a changed sKey
 * applies from the next call, and text encrypted under the old one no longer matches.
 */
#include "services/ciphers/DESEncrypt.h"

#include <array>
#include <stdexcept>

#include "platform/crypto/AesCbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Sha256.h"
#include "services/ServicesConfig.h"
#include "services/ciphers/CipherText.h"
#include "services/filter/Utf16Text.h"
#include "services/support/ServicesLog.h"

using namespace corvane::services;

std::string DESEncrypt::sKey;

namespace {

engine::crypto::AesCbc Cipher(const char* who) {
    if (DESEncrypt::sKey.empty())
        throw std::runtime_error(std::string(who) + ": no key is set (setting ciphers.serverKey)");
    static const std::array<uint8_t, 16> zeroIv{};
    return engine::crypto::AesCbc(engine::crypto::Sha256::Hash(DESEncrypt::sKey), zeroIv);
}

}  // namespace

std::string DESEncrypt::EncryptString(const std::string& plainText) {
    return engine::crypto::Base64::Encode(Cipher("DESEncrypt.EncryptString").Encrypt(BytesOf(plainText)));
}

std::string DESEncrypt::DecryptString(const std::string& cipherText) {
    const char* who = "DESEncrypt.DecryptString";
    // Built before the text is decoded, so a missing key is reported ahead of bad Base64.
    auto cipher = Cipher(who);
    return DecryptToText(cipher, Base64DecodeText(cipherText, who), who);
}

void DESEncrypt::test() {
    std::string encrypted = EncryptString("测试加密文本");
    const std::string& sample = CurrentServicesConfig().selfTestSample;
    // Both results are logged after both operations, so an exception from either leaves the test
    // with neither line written.
    std::string decrypted = DecryptString(sample.empty() ? encrypted : sample);
    LogInfo("加密 " + encrypted);
    LogInfo("解密 " + decrypted);
}
