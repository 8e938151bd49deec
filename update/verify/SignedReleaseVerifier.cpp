/*
 * Fetches a release's signed description, has SignedRelease judge it, and then measures downloaded
 * files against it. CheckRelease has to succeed first, since it fills release_, which BeginFile
 * and Verify read. A file's hash is taken either while its bytes arrive, through the object
 * BeginFile returns, or afterwards from the staged file in Verify; both use Sha256Check. The
 * routines report failure as text in `problem` and leave it alone on success.
 */
#include "update/verify/SignedReleaseVerifier.h"

#include "platform/crypto/Sha256.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SettingsStore.h"
#include "update/karvo/Util.h"
#include "update/sdk/Http.h"
#include "update/verify/ContentVersion.h"

namespace KarvoSDK {

namespace {

// A missing release file is asked for again only a few times: it is more likely not there than lost.
constexpr int kFetchAttempts = 3;

}  // namespace

SignedReleaseVerifier::SignedReleaseVerifier(std::vector<engine::crypto::Ed25519::PublicKey> keys)
    : keys_(std::move(keys)) {}

// ParsePublicKeys throws std::invalid_argument on a bad key, before the manager has been given
// anything.
void SignedReleaseVerifier::AddTo(UpdateManager& manager, const std::vector<std::string>& publicKeys) {
    if (publicKeys.empty()) return;
    manager.AddStagedFileVerifier(std::make_shared<SignedReleaseVerifier>(SignedRelease::ParsePublicKeys(publicKeys)));
}

// With "1.0.3" accepted and "1.0.10" stored, the third parts compare as 3 and 10 and the stored
// version wins. When both are empty the result is empty, which makes SignedRelease::Verify skip
// the version comparison.
std::string SignedReleaseVerifier::DeviceVersion() {
    engine::SettingsStore& store = engine::Engine::Current().settings();
    const std::string accepted = store.GetString(kAcceptedVersionKey, "");
    const std::string installed = store.GetString(kAppVersionKey, "");
    if (accepted.empty()) return installed;
    if (installed.empty()) return accepted;
    return ContentVersion::Compare(accepted, installed) >= 0 ? accepted : installed;
}

// The arguments are taken by value because the routine is suspended at Send and still needs them
// afterwards.
engine::Routine SignedReleaseVerifier::Fetch(std::shared_ptr<Http> http, std::string url, size_t maxBytes,
                                             std::shared_ptr<OutPara<std::string>> body,
                                             std::shared_ptr<OutPara<std::string>> problem) {
    // A failed request is repeated at once, up to the third attempt. A body over the limit counts
    // as an answer and ends the routine without another try.
    for (int attempt = 1;; ++attempt) {
        auto request = http->Get(url);
        co_await request->Send();
        if (!request->IsError()) {
            if (request->Data().size() > maxBytes) {
                problem->para = "signed release: " + url + " is larger than " + std::to_string(maxBytes) + " bytes";
                co_return;
            }
            body->para = request->Text();
            co_return;
        }
        if (attempt == kFetchAttempts) {
            problem->para = "signed release: cannot fetch " + url + ": " + request->ErrorMessage() +
                            " (update.publicKey is set, so only a signed release is installed)";
            co_return;
        }
    }
}

engine::Routine SignedReleaseVerifier::CheckRelease(std::shared_ptr<Http> http, std::string url,
                                                    std::vector<Karvo::FileItem> list,
                                                    std::shared_ptr<OutPara<std::string>> problem) {
    // Dropped first, so that after a failed check the release of an earlier one cannot vouch for
    // files.
    release_.reset();
    auto sums = std::make_shared<OutPara<std::string>>();
    auto signature = std::make_shared<OutPara<std::string>>();
    co_await Fetch(http, url + "/" + ContentSums::kFileName, SignedRelease::kMaxSumsBytes, sums, problem);
    // Fetch reports failure only through problem, so the caller must pass it in empty; text left
    // in it would read as a failed fetch.
    if (!problem->para.empty()) co_return;
    co_await Fetch(http, url + "/" + ContentSums::kSignatureFileName, SignedRelease::kMaxSignatureBytes, signature,
                   problem);
    if (!problem->para.empty()) co_return;
    try {
        release_ = SignedRelease::Verify(keys_, sums->para, signature->para, list, DeviceVersion());
    } catch (const VerificationError& e) {
        problem->para = e.what();
        co_return;
    }
    // Remembered at once: a release older than one this device accepted is never taken again.
    engine::Engine::Current().settings().SetString(kAcceptedVersionKey, release_->version);
}

namespace {

class Sha256Check final : public StagedFileVerifier::FileCheck {
public:
    Sha256Check(const ContentSums& release, std::string name) : release_(release), name_(std::move(name)) {}
    void Add(std::span<const uint8_t> bytes) override { sha_.Update(bytes); }
    // Nothing wrong becomes an empty text, which Verify below takes as success.
    std::string Finish() override {
        return SignedRelease::CheckFile(release_, name_, Karvo::Util::HashToString(sha_.Final())).value_or("");
    }

private:
    // Borrowed from the verifier's release_: the check must not be used after a new CheckRelease
    // resets it or the verifier is gone.
    const ContentSums& release_;
    std::string name_;
    engine::crypto::Sha256 sha_;
};

}  // namespace

std::unique_ptr<StagedFileVerifier::FileCheck> SignedReleaseVerifier::BeginFile(const Karvo::FileItem& item) {
    if (!release_) return nullptr;
    return std::make_unique<Sha256Check>(*release_, item.name);
}

engine::Routine SignedReleaseVerifier::Verify(FileSystem& fileSystem, Karvo::FileItem item, FileLocator staged,
                                              std::shared_ptr<OutPara<std::string>> problem) {
    if (!release_) {
        problem->para = "signed release: " + item.name + " was downloaded before the release was verified";
        co_return;
    }
    // Lives in the routine's own frame, so the reference the lambda captures stays good while
    // ReadInBlocks is awaited.
    Sha256Check check(*release_, item.name);
    auto ok = std::make_shared<OutPara<bool>>();
    co_await ReadInBlocks(
        fileSystem, staged, [&check](std::span<const uint8_t> block) { check.Add(block); }, ok);
    // Tested before Finish: a file that could not be read to its end would otherwise be reported
    // as having the wrong hash.
    if (!ok->para) {
        problem->para = "signed release: the downloaded " + item.name + " cannot be read to hash it";
        co_return;
    }
    if (std::string wrong = check.Finish(); !wrong.empty()) problem->para = std::move(wrong);
}

}  // namespace KarvoSDK
