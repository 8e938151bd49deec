// The apply phase of UpdateManager: the staged files of the stored plan become the live
// overlay, under the apply flag, so that an interrupted apply is found and run again.
#include <exception>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "update/download/UpdateManager.h"
#include "update/karvo/Settings.h"
#include "update/karvo/Util.h"
#include "update/sdk/Utility.h"

namespace KarvoSDK {

using Karvo::FileItem;
using Karvo::Settings;
using Karvo::Util;

namespace {
// Short reasons passed to Fail with ApplyFailed; file names and exception texts go to the log
// instead.
const std::string kBadUpdateInfo = "bad update info";
const std::string kFileMissing = "file missing";
const std::string kFileCorrupted = "file corrupted";
const std::string kWriteError = "write error";

void LogApplyError(const std::string& text) { engine::Engine::Current().log().Error("UpdateManager: " + text); }
}  // namespace

// Copies one staged file over its overlay counterpart, at most kBlocksPerFrame blocks per frame.
// It fires no event itself: the result goes into `outcome`, and ApplyPlannedFile turns that into
// End or Fail. The staged file is never deleted here, so the copy can be started over from the
// beginning.
engine::Routine UpdateManager::CopyStagedFile(FileLocator stagedFl, FileLocator overlayFl,
                                              std::shared_ptr<OutPara<CopyOutcome>> outcome) {
    std::unique_ptr<engine::io::Stream> staged;
    std::unique_ptr<engine::io::Stream> overlay;
    try {
        staged = FileOpenRead(stagedFl);
    } catch (const std::exception& e) {
        LogApplyError("cannot open the staged file " + stagedFl.filename + ": " + e.what());
        outcome->para = CopyOutcome::Unreadable;
        co_return;
    }
    try {
        overlay = FileCreate(overlayFl);
    } catch (const std::exception& e) {
        LogApplyError("cannot create the overlay file " + overlayFl.filename + ": " + e.what());
        staged->Close();
        outcome->para = CopyOutcome::WriteError;
        co_return;
    }
    std::vector<uint8_t> buffer(kBlockSize);
    std::string failure;
    for (bool done = false; !done;) {
        co_await WhilePaused();
        if (Quitting()) {
            // The overlay file may be left half written. That is tolerable because the staged file
            // still exists, and a later run copies it again from its first byte.
            overlay.reset();
            staged.reset();
            outcome->para = CopyOutcome::Quit;
            co_return;
        }
        try {
            for (int block = 0; block < kBlocksPerFrame; ++block) {
                const int n = Util::ReadFile(*staged, buffer.data(), kBlockSize);
                if (n == 0) {
                    // Closed inside the try and before `done` is set, so an error on closing goes
                    // to the handler below instead of counting as a finished copy.
                    overlay->Close();
                    done = true;
                    break;
                }
                Util::WriteFile(*overlay, std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
            }
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            LogApplyError("cannot copy " + stagedFl.filename + " to the overlay: " + failure);
            overlay.reset();
            staged.reset();
            // Covers both sides of the loop: a failed read of the staged file is reported as
            // WriteError too, while Unreadable is kept for one that cannot be opened.
            outcome->para = CopyOutcome::WriteError;
            co_return;
        }
        co_await engine::NextFrame{};
    }
    staged->Close();
    outcome->para = CopyOutcome::Copied;
}

// Takes the remote list minus the names retained from Location::Initial. With a, b and c in the
// remote list, a retained from Initial and b from Download, the result is b and c, in remote
// order.
std::vector<FileItem> UpdateManager::OverlayList(const std::vector<FileItem>& remoteList,
                                                 const std::vector<FileLocator>& retainedList) {
    // The downloaded files and those kept from the overlay; never one kept from the package.
    std::vector<FileItem> overlayList;
    std::unordered_set<std::string> fromPackage;
    for (const FileLocator& kept : retainedList)
        if (kept.location == Location::Initial) fromPackage.insert(kept.filename);
    for (const FileItem& item : remoteList)
        if (!fromPackage.contains(item.name)) overlayList.push_back(item);
    return overlayList;
}

engine::Routine UpdateManager::VerifyKeptFiles(UpdateInfo plan, std::shared_ptr<OutPara<bool>> ended) {
    // Set before any work so that every early exit tells the caller to stop; only the last line,
    // reached when all files match, clears it.
    ended->para = true;
    const std::vector<FileLocator> retainedList = plan.GetRetainedList();
    auto hash = std::make_shared<OutPara<std::string>>();
    progress_ = 0;
    Fire(EventId::VerifyLocalFilesBegin);
    for (size_t i = 0; i < retainedList.size(); ++i) {
        const FileLocator& kept = retainedList[i];
        if (!FileExists(kept)) {
            LogApplyError("the kept file " + LocationName(kept.location) + "/" + kept.filename + " is missing");
            co_return Fail(EventId::ApplyFailed, kFileMissing);
        }
        co_await GetFileHashString(kept, hash);
        // Quit is tested before the hash is judged, so a quit during hashing ends as Quit and not
        // as a corrupted file.
        co_await WhilePaused();
        if (Quitting()) co_return End(EventId::Quit);
        const FileItem* remote = plan.FindInRemoteList(kept.filename);
        // A kept file that the plan's remote list does not name fails in the same way as one with
        // the wrong hash.
        if (!remote || remote->hash != hash->para) {
            LogApplyError("the kept file " + LocationName(kept.location) + "/" + kept.filename +
                          " does not match the plan");
            co_return Fail(EventId::ApplyFailed, kFileCorrupted);
        }
        progress_ =
            Util::CalculateProgress(0, 1, static_cast<int64_t>(i + 1), static_cast<int64_t>(retainedList.size()));
        co_await engine::NextFrame{};
    }
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);
    progress_ = 1;
    Fire(EventId::VerifyLocalFilesEnd);
    ended->para = false;
}

// Brings one planned file into the overlay and can be run again after an interruption. A staged
// file is copied; without one, an overlay file of the planned size and hash counts as already
// done, and that hash is checked in every verify mode. Anything else fails as missing. As in
// VerifyKeptFiles, `ended` stays true unless the end is reached.
engine::Routine UpdateManager::ApplyPlannedFile(FileItem item, std::shared_ptr<OutPara<bool>> ended) {
    ended->para = true;
    const FileLocator staged = StagedFile(item.name);
    const FileLocator overlay(Location::Download, item.name);
    auto hash = std::make_shared<OutPara<std::string>>();
    if (FileExists(staged)) {
        if (verifyMode_ == VerifyMode::Strict) {
            co_await GetFileHashString(staged, hash);
            co_await WhilePaused();
            if (Quitting()) co_return End(EventId::Quit);
            if (hash->para != item.hash) {
                LogApplyError("the staged file " + staged.filename + " does not match the plan");
                co_return Fail(EventId::ApplyFailed, kFileCorrupted);
            }
        }
        auto outcome = std::make_shared<OutPara<CopyOutcome>>();
        co_await CopyStagedFile(staged, overlay, outcome);
        switch (outcome->para) {
            case CopyOutcome::Quit:
                co_return End(EventId::Quit);
            // The file existed a moment ago but could not be opened, which is reported like a
            // missing one.
            case CopyOutcome::Unreadable:
                co_return Fail(EventId::ApplyFailed, kFileMissing);
            case CopyOutcome::WriteError:
                co_return Fail(EventId::ApplyFailed, kWriteError);
            case CopyOutcome::Copied:
                break;
        }
        // The staged bytes matched before the copy, so a mismatch now is blamed on writing:
        // kWriteError, not kFileCorrupted.
        if (verifyMode_ == VerifyMode::Strict) {
            co_await GetFileHashString(overlay, hash);
            co_await WhilePaused();
            if (Quitting()) co_return End(EventId::Quit);
            if (hash->para != item.hash) {
                LogApplyError("the overlay copy of " + item.name + " does not match the plan");
                co_return Fail(EventId::ApplyFailed, kWriteError);
            }
        }
        // Deleted only after the copy, and in Strict mode its check, has succeeded. Stopping
        // before this line leaves the source to copy again; stopping after it leads the next run
        // into the branch below.
        FileDelete(staged);
    } else if (FileExists(overlay) && FileLength(overlay) == item.size) {
        // Copied by an earlier run that was interrupted, if its bytes are right.
        co_await GetFileHashString(overlay, hash);
        co_await WhilePaused();
        if (Quitting()) co_return End(EventId::Quit);
        if (hash->para != item.hash) {
            LogApplyError(item.name + " is neither staged nor in the overlay as planned");
            co_return Fail(EventId::ApplyFailed, kFileMissing);
        }
    } else {
        LogApplyError(item.name + " is neither staged nor in the overlay");
        co_return Fail(EventId::ApplyFailed, kFileMissing);
    }
    ended->para = false;
}

// Runs the whole apply phase: load the plan, check kept files, raise the flag, copy, remove, write
// the list, flush, then drop the flag and the plan. The order is what makes an interrupted run
// repeatable, so steps must not be moved across the flag or the flush.
engine::Routine UpdateManager::ApplyUpdate() {
    Fire(EventId::ApplyCheck);
    std::optional<UpdateInfo> plan = Utility::LoadObjectFromFile<UpdateInfo>(*fileSystem_, infoFileLocator_);
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);
    if (!plan) co_return Fail(EventId::ApplyFailed, kBadUpdateInfo);

    const std::vector<FileItem> downloadList = plan->GetDownloadList();
    const std::vector<FileLocator> retainedList = plan->GetRetainedList();
    auto ended = std::make_shared<OutPara<bool>>();

    if (verifyMode_ == VerifyMode::Strict && !retainedList.empty()) {
        co_await VerifyKeptFiles(*plan, ended);
        // The awaited routine has already called End or Fail, so returning quietly avoids
        // reporting the end twice.
        if (ended->para) co_return;
    }

    Fire(EventId::ApplyReady);
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);

    // From here the overlay changes: the flag marks it as being rewritten.
    try {
        // None of the returns between here and the flush delete the flag, so a failed or stopped
        // run leaves the overlay marked.
        FileCreate(applyFileLocator_)->Close();
    } catch (const std::exception& e) {
        LogApplyError(std::string("cannot create the apply flag: ") + e.what());
        co_return Fail(EventId::ApplyFailed, kWriteError);
    }
    progress_ = 0;
    Fire(EventId::PatchBegin);

    for (size_t i = 0; i < downloadList.size(); ++i) {
        co_await ApplyPlannedFile(downloadList[i], ended);
        if (ended->para) co_return;
        progress_ =
            Util::CalculateProgress(0, 1, static_cast<int64_t>(i + 1), static_cast<int64_t>(downloadList.size()));
        co_await engine::NextFrame{};
    }

    // Names already gone are skipped, which lets a repeated run pass over removals made by the
    // earlier one.
    for (const std::string& name : plan->GetRemovedList())
        if (FileExists({Location::Download, name})) FileDelete({Location::Download, name});

    try {
        // The stream is local to this try block, so it is destroyed before the flush below.
        auto stream = FileCreate({Location::Download, Settings::listFileName});
        WriteList(*stream, OverlayList(plan->GetRemoteList(), retainedList));
    } catch (const std::exception& e) {
        LogApplyError(std::string("cannot write the overlay's list: ") + e.what());
        co_return Fail(EventId::ApplyFailed, kWriteError);
    }
    // The overlay's files and list reach the disk before the flag goes: after a power loss the
    // overlay is either complete or still marked, never a list that vouches for unwritten bytes.
    try {
        fileSystem_->Flush(Location::Download);
    } catch (const std::exception& e) {
        LogApplyError(std::string("cannot flush the overlay to disk: ") + e.what());
        co_return Fail(EventId::ApplyFailed, kWriteError);
    }

    // The flag goes before the plan. In the opposite order, a stop between the two would leave a
    // marked overlay with no plan, and the next apply would fail with kBadUpdateInfo.
    FileDelete(applyFileLocator_);
    Utility::DeleteObject(*fileSystem_, infoFileLocator_);
    progress_ = 1;
    Fire(EventId::PatchEnd);
    co_await WhilePaused();
    // A quit here still ends with Quit instead of ApplyFinished, although the flag and the plan
    // have been deleted by then.
    if (Quitting()) co_return End(EventId::Quit);
    End(EventId::ApplyFinished);
}

}  // namespace KarvoSDK
