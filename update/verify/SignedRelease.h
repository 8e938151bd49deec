#pragma once
// What a device checks of a signed release before it plans an update (docs/deploying.md):
// the publisher's signature over "_sums", the server's "_list" against "_sums", and the signed
// content version against the one the device runs. Pure checks over texts already fetched;
// SignedReleaseVerifier fetches them and hashes the downloaded files.
//
//   auto keys = SignedRelease::ParsePublicKeys({"base64..."});             // update.publicKey
//   ContentSums sums = SignedRelease::Verify(keys, sumsText, sigText, remoteList, "1.0.3");
//   if (auto problem = SignedRelease::CheckFile(sums, "ui", sha256Hex)) ...
//
// Every refusal is a VerificationError whose text starts "signed release: " and names what
// failed: the signature, a file, a size, the number of files, or the version.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Ed25519.h"
#include "update/karvo/FileItem.h"
#include "update/verify/ContentSums.h"

namespace KarvoSDK {

class VerificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SignedRelease {
public:
    // Upper bounds of the two texts a device fetches.
    static constexpr size_t kMaxSumsBytes = 16 << 20;
    static constexpr size_t kMaxSignatureBytes = 1024;

    // Each key one Base64 line of 32 bytes (corvane keygen's NAME.pub). Throws
    // std::invalid_argument naming the setting and the key's position.
    static std::vector<engine::crypto::Ed25519::PublicKey> ParsePublicKeys(const std::vector<std::string>& keys);

    // The verified "_sums", or VerificationError: the signature is not by any of `keys`, "_sums"
    // does not parse, `list` names a file, a size or a number of files "_sums" does not, or
    // the signed version is older than `deviceVersion` (empty: no version known yet).
    static ContentSums Verify(const std::vector<engine::crypto::Ed25519::PublicKey>& keys, std::string_view sumsText,
                              std::string_view signatureText, const std::vector<Karvo::FileItem>& list,
                              std::string_view deviceVersion);

    // What is wrong with a downloaded file whose SHA-256 is `sha256Hex`, or nothing.
    static std::optional<std::string> CheckFile(const ContentSums& sums, const std::string& name,
                                                const std::string& sha256Hex);
};

}  // namespace KarvoSDK
