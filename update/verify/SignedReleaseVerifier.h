#pragma once
// The device side of signed releases (docs/deploying.md), as a check the download phase runs:
// before anything is planned it fetches "_sums" and "_sums.sig" from the content server
// (bounded like every body), verifies them against the configured public keys, the server's
// "_list" and the newest signed version this device accepted; then every downloaded file must
// have its SHA-256 from "_sums" before the apply phase may use it.
//
//   auto verifier = std::make_shared<SignedReleaseVerifier>(SignedRelease::ParsePublicKeys(keys));
//   manager->AddStagedFileVerifier(verifier);
//
// A refused release ends the download phase with DownloadFailed and the refusal's text
// ("signed release: ..."); a file with the wrong hash is discarded and fetched again, and is
// never applied. The accepted version is kept in the engine's settings store under
// kAcceptedVersionKey, so an older signed release is refused later too; the content version
// the device stored after unpacking its scripts ("APP_VERSION_KEY") counts as well.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/Ed25519.h"
#include "update/download/StagedFileVerifier.h"
#include "update/download/UpdateManager.h"
#include "update/verify/ContentSums.h"
#include "update/verify/SignedRelease.h"

namespace KarvoSDK {

class SignedReleaseVerifier final : public StagedFileVerifier {
public:
    static constexpr const char* kAcceptedVersionKey = "Corvane_SignedContentVersion";
    static constexpr const char* kAppVersionKey = "APP_VERSION_KEY";

    explicit SignedReleaseVerifier(std::vector<engine::crypto::Ed25519::PublicKey> keys);

    // What every driver does with the "update.publicKey" setting: with keys, adds a verifier
    // to `manager`; without, nothing (the driver warns once at start with kUnsignedWarning).
    static void AddTo(UpdateManager& manager, const std::vector<std::string>& publicKeys);
    static constexpr const char* kUnsignedWarning =
        "hot update without \"update.publicKey\": hot-updated scripts are not authenticated (anyone who can "
        "change the content server or a cache in front of it can run code on this device); sign releases with "
        "corvane pack --sign-key and set the public key";

    engine::Routine CheckRelease(std::shared_ptr<Http> http, std::string url, std::vector<Karvo::FileItem> list,
                                 std::shared_ptr<OutPara<std::string>> problem) override;
    engine::Routine Verify(FileSystem& fileSystem, Karvo::FileItem item, FileLocator staged,
                           std::shared_ptr<OutPara<std::string>> problem) override;
    // The SHA-256 of a file being downloaded, taken as it is written (null before the release
    // passed CheckRelease: Verify then says so).
    std::unique_ptr<FileCheck> BeginFile(const Karvo::FileItem& item) override;

    // The release that passed CheckRelease, if any.
    const std::optional<ContentSums>& release() const { return release_; }

    // The version a new release must not be older than: the newer of the accepted signed
    // version and the device's stored content version (empty when neither is known).
    static std::string DeviceVersion();

private:
    // GET `url`, at most `maxBytes`; a text naming the address and the failure, or nothing.
    engine::Routine Fetch(std::shared_ptr<Http> http, std::string url, size_t maxBytes,
                          std::shared_ptr<OutPara<std::string>> body, std::shared_ptr<OutPara<std::string>> problem);

    std::vector<engine::crypto::Ed25519::PublicKey> keys_;
    std::optional<ContentSums> release_;
};

}  // namespace KarvoSDK
