#pragma once
// A check every downloaded file passes before the apply phase may use it.
//
// The download phase stages each file as (Update, name + ".update"), then hashes it against
// its content-list entry (MD5, always, whatever the verify mode) and runs every verifier added
// with UpdateManager::AddStagedFileVerifier, in the order added. A file any of them refuses is
// discarded and downloaded again, counted as a failed request; files an interrupted run left
// staged go through the same verifiers before they are resumed. So a second check (a SHA-256
// against a signed list of sums, say) is one more verifier, without touching the phase.
//
// A verifier that can check a file from its bytes alone returns a FileCheck from BeginFile:
// the transfer then feeds it the file's bytes in order as it writes them, and the file is not
// read back for it. Files an interrupted run left staged always go through Verify.
//
//   class Sha256Verifier : public KarvoSDK::StagedFileVerifier {
//       engine::Routine Verify(FileSystem& fs, Karvo::FileItem item, FileLocator staged,
//                              std::shared_ptr<OutPara<std::string>> problem) override {
//           auto ok = std::make_shared<OutPara<bool>>();
//           Sha256 sha;
//           co_await ReadInBlocks(fs, staged, [&](std::span<const uint8_t> b) { sha.Update(b); }, ok);
//           if (!ok->para || Hex(sha.Final()) != expected[item.name]) problem->para = "...";
//       }
//   };
//   manager->AddStagedFileVerifier(std::make_shared<Sha256Verifier>(...));
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "update/karvo/FileItem.h"
#include "update/sdk/FileLocator.h"
#include "update/sdk/FileSystem.h"
#include "update/sdk/Http.h"
#include "update/sdk/OutPara.h"

namespace KarvoSDK {

class StagedFileVerifier {
public:
    virtual ~StagedFileVerifier() = default;

    // Frame-stepped check of the whole release before anything is planned: `list` is the
    // server's parsed "_list" at `url`; a verifier may fetch more from there. Sets
    // `problem->para` to refuse the release (the phase then fails with that text). The default
    // accepts.
    virtual engine::Routine CheckRelease(std::shared_ptr<Http> http, std::string url, std::vector<Karvo::FileItem> list,
                                         std::shared_ptr<OutPara<std::string>> problem);

    // Frame-stepped check of `staged`, the complete staged copy of the list entry `item`. Sets
    // `problem->para` to a text naming the file and what is wrong with it; leaves it empty when
    // the file passes. Runs on the main thread; keep to about kBlocksPerFrame blocks a frame.
    virtual engine::Routine Verify(FileSystem& fileSystem, Karvo::FileItem item, FileLocator staged,
                                   std::shared_ptr<OutPara<std::string>> problem) = 0;

    // A check fed with one file's bytes in file order, on the main thread, while they are
    // written. Keep Add to about what hashing the bytes costs.
    class FileCheck {
    public:
        virtual ~FileCheck() = default;
        // The file's next bytes.
        virtual void Add(std::span<const uint8_t> bytes) = 0;
        // Once every byte was added: a text naming the file and what is wrong with it, or
        // empty when it passes (as Verify's `problem`).
        virtual std::string Finish() = 0;
    };
    // The check to feed with `item`'s bytes as the transfer writes them, or null (the default):
    // Verify then reads the complete staged file.
    virtual std::unique_ptr<FileCheck> BeginFile(const Karvo::FileItem& item);

protected:
    static constexpr int kBlockSize = 65536;
    static constexpr int kBlocksPerFrame = 10;
    // Hands the file's bytes to `consume` in blocks of kBlockSize, kBlocksPerFrame a frame;
    // `ok->para` is false when the file cannot be read to its end.
    static engine::Routine ReadInBlocks(FileSystem& fileSystem, FileLocator fl,
                                        std::function<void(std::span<const uint8_t>)> consume,
                                        std::shared_ptr<OutPara<bool>> ok);
};

}  // namespace KarvoSDK
