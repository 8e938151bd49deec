#include "platform/crypto/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

namespace engine::crypto {

namespace {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct KeyContextDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

std::runtime_error Failure(const std::string& what) {
    ERR_clear_error();
    return std::runtime_error("Ed25519: " + what + " failed in OpenSSL");
}

// The private key in the PEM text; the text itself never goes into a message.
Key ReadPrivateKey(std::string_view pem, const std::string& keyName) {
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) throw Failure("reading a key");
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    ERR_clear_error();
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw std::invalid_argument(keyName + ": not an Ed25519 private key in PEM form; make one with corvane keygen");
    return key;
}

Ed25519::PublicKey RawPublicKey(EVP_PKEY* key) {
    Ed25519::PublicKey out{};
    size_t size = out.size();
    if (EVP_PKEY_get_raw_public_key(key, out.data(), &size) != 1 || size != out.size())
        throw Failure("reading the public key");
    return out;
}

}  // namespace

Ed25519::KeyPair Ed25519::Generate() {
    std::unique_ptr<EVP_PKEY_CTX, KeyContextDeleter> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        throw Failure("making a key pair");
    Key key(raw);
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw Failure("writing the private key");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    KeyPair pair{std::string(data, static_cast<size_t>(size)), RawPublicKey(key.get())};
    return pair;
}

Ed25519::PublicKey Ed25519::PublicKeyOf(std::string_view privatePem, const std::string& keyName) {
    return RawPublicKey(ReadPrivateKey(privatePem, keyName).get());
}

std::vector<uint8_t> Ed25519::Sign(std::string_view privatePem, std::span<const uint8_t> message,
                                   const std::string& keyName) {
    Key key = ReadPrivateKey(privatePem, keyName);
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
    std::vector<uint8_t> signature(kSignatureSize);
    size_t size = signature.size();
    // Ed25519 hashes the message itself: no digest is named, and the message goes in one piece.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), signature.data(), &size, message.data(), message.size()) != 1 ||
        size != kSignatureSize)
        throw Failure("signing");
    return signature;
}

bool Ed25519::Verify(const PublicKey& publicKey, std::span<const uint8_t> message, std::span<const uint8_t> signature) {
    if (signature.size() != kSignatureSize) return false;
    Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        throw Failure("reading a public key");
    bool ok = EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
    ERR_clear_error();
    return ok;
}

}  // namespace engine::crypto
