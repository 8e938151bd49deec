/*
 * Decides whether a release may be installed and whether a downloaded file matches it, from texts
 * and hashes handed in by the caller. Verify works in a fixed order: signature over the raw text,
 * parsing, version against the device's, then the file list against the signed one. What it
 * returns is the reference CheckFile later compares each file with. Verify refuses by throwing,
 * CheckFile by returning a text, and nothing is kept between calls.
 */
#include "update/verify/SignedRelease.h"

#include <algorithm>

#include "platform/crypto/Base64.h"
#include "update/karvo/Errors.h"
#include "update/verify/ContentVersion.h"

namespace KarvoSDK {

namespace {

using engine::crypto::Ed25519;

VerificationError Refused(const std::string& what) { return VerificationError("signed release: " + what); }

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Cuts line ends and spaces off the end only, so a key or signature read from a file reaches the
// decoder without its final line feed.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text);
}

void CheckSignature(const std::vector<Ed25519::PublicKey>& keys, std::string_view sumsText,
                    std::string_view signatureText) {
    std::vector<uint8_t> signature;
    try {
        signature = engine::crypto::Base64::Decode(Trimmed(signatureText));
    } catch (const std::invalid_argument&) {
        throw Refused(std::string(ContentSums::kSignatureFileName) +
                      " is not one Base64 line; the release was not signed by corvane pack --sign-key");
    }
    // One matching key is enough, so an old and a new key can be listed side by side. With no keys
    // the loop does nothing and the release is refused.
    for (const auto& key : keys)
        if (Ed25519::Verify(key, BytesOf(sumsText), signature)) return;
    throw Refused(std::string(ContentSums::kSignatureFileName) + " does not verify " + ContentSums::kFileName +
                  " with any of the " + std::to_string(keys.size()) +
                  " keys in update.publicKey: the release was changed after signing or signed with another key");
}

void CheckList(const ContentSums& sums, const std::vector<Karvo::FileItem>& list) {
    for (const auto& item : list) {
        const SumsEntry* entry = sums.Find(item.name);
        if (!entry)
            throw Refused("_list names " + item.name + ", which the signed " + ContentSums::kFileName + " does not");
        if (entry->size != item.size)
            throw Refused("_list gives " + item.name + " " + std::to_string(item.size) + " bytes, the signed " +
                          ContentSums::kFileName + " " + std::to_string(entry->size));
    }
    // The loop above sees only what the list names. The count refuses a list shorter than the
    // signed one, such as 2 files against 3.
    if (list.size() != sums.entries.size())
        throw Refused("_list names " + std::to_string(list.size()) + " files, the signed " + ContentSums::kFileName +
                      " " + std::to_string(sums.entries.size()));
}

}  // namespace

std::vector<Ed25519::PublicKey> SignedRelease::ParsePublicKeys(const std::vector<std::string>& keys) {
    std::vector<Ed25519::PublicKey> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Positions count from 1: keys[0] is reported as key 1.
        const std::string where = "host settings: \"update.publicKey\" key " + std::to_string(i + 1);
        std::vector<uint8_t> raw;
        try {
            raw = engine::crypto::Base64::Decode(Trimmed(keys[i]));
        } catch (const std::invalid_argument&) {
            throw std::invalid_argument(where + " is not Base64; use the line corvane keygen wrote to NAME.pub");
        }
        // The length must be settled before the copy below, which writes into an array of fixed
        // size; a longer key would run past its end.
        if (raw.size() != Ed25519::kPublicKeySize)
            throw std::invalid_argument(where + " has " + std::to_string(raw.size()) +
                                        " bytes, an Ed25519 public key 32; use the line of NAME.pub");
        Ed25519::PublicKey key{};
        std::copy(raw.begin(), raw.end(), key.begin());
        out.push_back(key);
    }
    return out;
}

ContentSums SignedRelease::Verify(const std::vector<Ed25519::PublicKey>& keys, std::string_view sumsText,
                                  std::string_view signatureText, const std::vector<Karvo::FileItem>& list,
                                  std::string_view deviceVersion) {
    // Nothing of "_sums" is believed before its signature is.
    CheckSignature(keys, sumsText, signatureText);
    ContentSums sums;
    try {
        sums = ContentSums::Parse(sumsText);
    } catch (const Karvo::FormatException& e) {
        // Parse throws its own type; turning it into VerificationError leaves callers one type to
        // catch for a refused release.
        throw Refused(e.what());
    }
    // An equal version passes, so the release a device already runs can be checked again: on a
    // device at "1.0.3", "1.0.3" compares as 0, while "1.0.2" gives -1 and is refused.
    if (!deviceVersion.empty() && ContentVersion::Compare(sums.version, deviceVersion) < 0)
        throw Refused("the signed version " + sums.version + " is older than the content version " +
                      std::string(deviceVersion) + " this device runs; an older release is never installed again");
    CheckList(sums, list);
    return sums;
}

std::optional<std::string> SignedRelease::CheckFile(const ContentSums& sums, const std::string& name,
                                                    const std::string& sha256Hex) {
    const SumsEntry* entry = sums.Find(name);
    if (!entry) return "signed release: " + name + " is not in the signed " + ContentSums::kFileName;
    // An exact text comparison: sha256Hex has to be lowercase, as Parse admits nothing else in the
    // entry.
    if (entry->sha256 != sha256Hex)
        return "signed release: the downloaded " + name + " has SHA-256 " + sha256Hex + ", the signed " +
               ContentSums::kFileName + " says " + entry->sha256;
    return std::nullopt;
}

}  // namespace KarvoSDK
