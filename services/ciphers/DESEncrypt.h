#pragma once
// The text cipher of the server list: AES-256-CBC (the name is historical) with the SHA-256
// digest of sKey as key, a zero IV and PKCS#7 padding; ciphertext travels as Base64.
// sKey is the secret shared with the operator's server (setting ciphers.serverKey); it is
// never logged. Errors (no key, bad Base64, bad padding) reach the caller as exceptions.
#include <string>

class DESEncrypt {
public:
    static std::string sKey;

    static std::string EncryptString(const std::string& plainText);
    // Throws std::invalid_argument for text that is not Base64, std::runtime_error for a
    // ciphertext that does not decrypt with the key. Bytes that are not UTF-8 become U+FFFD.
    static std::string DecryptString(const std::string& cipherText);
    // Start-up self-test: encrypts a fixed text and decrypts the configured sample
    // (ciphers.selfTestSample; without one, the ciphertext just made), logging both results.
    static void test();
};
