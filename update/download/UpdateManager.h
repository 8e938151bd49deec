#pragma once
// The update SDK's engine: a component that brings the live content overlay up to date with a
// content server, in two phases started separately.
//
//   download (StartDownloadUpdate): compare the server's "_list" with the package's and the
//     overlay's content, work out and store a plan (Update, "info"), and stage every missing
//     file as (Update, name + ".update") in 64 KiB ranged requests, `concurrent` at a time,
//     resuming a plan an earlier run left half done;
//   apply (StartApplyUpdate): copy the staged files into the overlay under the apply flag
//     (Download, ".apply"), delete what the plan removes, write the overlay's "_list", then
//     delete the flag and the plan.
//
// Both run as frame-stepped routines on the main thread, report every step through the
// EventListener and read the control flag at their check points (Wait pauses frame by frame,
// Quit stops the phase with EventId::Quit). A listener may start the next phase from inside
// the event that ends the current one.
//
// Failures end a phase with DownloadFailed / ApplyFailed and one of these errorMessage texts:
//   "bad remote list"  the server's list does not parse, names a file that is not a plain
//                      name, names "_list" or ".apply", or names a file twice
//   "bad local list"   the package's or (Relaxed) the overlay's "_list" does not parse
//   "write error"      the plan cannot be stored, a staged or overlay file cannot be created
//                      or written (a full disk, a file-size limit), or an overlay copy differs
//                      from the plan (Strict apply)
//   "bad update info", "file missing", "file corrupted"   apply phase, see ApplyUpdate
// HTTP failures never end a phase: a failed request (an error status, a broken connection, a
// piece whose length is not the one asked for) is repeated after a wait that doubles with each
// failure of that request (RetryDelay), with FailedRequests after every 101 failures; the
// listener decides whether to wait or quit.
//
// Starting a phase while one runs is refused with an error in the engine log; the running
// phase goes on untouched.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Md5Worker.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/Stream.h"
#include "update/download/ControlFlag.h"
#include "update/download/EventId.h"
#include "update/download/StagedFileVerifier.h"
#include "update/download/UpdateInfo.h"
#include "update/download/VerifyMode.h"
#include "update/karvo/FileItem.h"
#include "update/karvo/TextReader.h"
#include "update/sdk/EventListener.h"
#include "update/sdk/FileLocator.h"
#include "update/sdk/FileSystem.h"
#include "update/sdk/Http.h"
#include "update/sdk/OutPara.h"

namespace KarvoSDK {

class StagedFileHash;

class UpdateManager final : public engine::Component {
public:
    static inline const FileLocator infoFileLocator_{Location::Update, "info"};
    static inline const FileLocator applyFileLocator_{Location::Download, ".apply"};
    static inline const std::string updateFileExtName = ".update";
    // Failed requests counted before FailedRequests is fired and the count starts again.
    static constexpr int kFailedRequestsPerEvent = 101;
    // Files are hashed and copied in blocks of this size, at most kBlocksPerFrame per frame.
    static constexpr int kBlockSize = 65536;
    static constexpr int kBlocksPerFrame = 10;

    // Adds a new manager to `where`. The listener is not owned and must outlive the manager.
    static std::shared_ptr<UpdateManager> Create(engine::SceneObject& where, std::shared_ptr<FileSystem> fileSystem,
                                                 std::shared_ptr<Http> http, EventListener* eventListener);
    UpdateManager(std::shared_ptr<FileSystem> fileSystem, std::shared_ptr<Http> http, EventListener* eventListener);

    std::string TypeName() const override { return "UpdateManager"; }

    const std::string& errorMessage() const { return errorMessage_; }
    // Progress of the current step, 0 to 1.
    float progress() const { return progress_; }
    // Total size of the download list, and how much of it is staged (verified leftovers of an
    // earlier run included).
    int64_t downloadSize() const { return downloadSize_; }
    int64_t bytesDownloaded() const { return bytesDownloaded_; }
    // Bytes received by this run's ranged requests, and how many of its pieces were written.
    int64_t bytesTransferred() const { return bytesTransferred_; }
    int piecesWritten() const { return piecesWritten_; }
    int numberOfSuccessfulRequests() const { return numberOfSuccessfulRequests_; }
    // Failed requests since the last FailedRequests event.
    int numberOfFailedRequests() const { return numberOfFailedRequests_; }
    // Files in the download list, and how many of them are staged and checked against their
    // list entries (a file is checked once the file after it is transferred).
    int numberOfFiles() const { return numberOfFiles_; }
    int filesDownloaded() const { return filesDownloaded_; }

    ControlFlag controlFlag() const { return controlFlag_; }
    void SetControlFlag(ControlFlag flag) { controlFlag_ = flag; }
    VerifyMode verifyMode() const { return verifyMode_; }
    void SetVerifyMode(VerifyMode mode) { verifyMode_ = mode; }
    int concurrent() const { return concurrent_; }
    void SetConcurrent(int concurrent) { concurrent_ = concurrent; }
    // A failed request is repeated after `first` seconds of engine real time, each further
    // failure of the same request doubling the wait up to `max` (default: the engine's
    // net.retryDelaySeconds and net.retryDelayMaxSeconds).
    void SetRetryDelays(double first, double max) {
        retryDelayFirst_ = first;
        retryDelayMax_ = max;
    }
    // The wait before the repeat that follows the `failures`-th failure of one request.
    double RetryDelay(int failures) const;
    // Engine real time until which a failed request is waiting to be repeated (0: none was).
    double retryDueAt() const { return retryDueAt_; }

    // A failed request of this download phase: what was asked for and why it failed ("404 Not
    // Found", a transport error, "the server's copy of NAME has SIZE bytes, the list says SIZE").
    struct RequestFailure {
        std::string what;              // "GET <url>" or "GET <url> bytes a-b"
        std::string reason;            // empty when there was none
        bool contentMismatch = false;  // the server's file differs from its list entry
    };
    const RequestFailure& lastFailedRequest() const { return lastFailure_; }
    // The last failure that showed the server's content differs from its list (a stale cache,
    // bytes that do not hash to the list's MD5), or an empty one.
    const RequestFailure& lastContentMismatch() const { return lastMismatch_; }

    // Adds a check every staged file passes before it may be applied (StagedFileVerifier.h).
    void AddStagedFileVerifier(std::shared_ptr<StagedFileVerifier> verifier) {
        verifiers_.push_back(std::move(verifier));
    }

    // Whether a download or apply phase is running now.
    bool isRunning() const { return phase_ != Phase::None; }

    // Whether (Download, ".apply") exists: an apply phase began and did not complete.
    bool HasApplyFlag();
    void ClearApplyFlag();

    // Resets progress, sizes, counters, errorMessage and the control flag, then starts the
    // download phase against the server base address `url`.
    void StartDownloadUpdate(const std::string& url);
    // Resets progress, errorMessage and the control flag (the counters stay), then starts the
    // apply phase.
    void StartApplyUpdate();

    // The content list text format.
    static std::vector<Karvo::FileItem> ParseList(engine::io::Stream& stream);
    static std::vector<Karvo::FileItem> ParseList(std::string_view text);
    static std::vector<Karvo::FileItem> ParseList(Karvo::TextReader& reader);
    static void WriteList(engine::io::Stream& stream, const std::vector<Karvo::FileItem>& list);

private:
    enum class Phase { None, Download, Apply };
    using FileList = std::vector<Karvo::FileItem>;
    // One check per added verifier for the file being staged (null where a verifier has none).
    using FileChecks = std::vector<std::unique_ptr<StagedFileVerifier::FileCheck>>;

    // Phases. Each ends through End() or Fail(), after which it touches nothing.
    engine::Routine RunPhase(engine::Routine body, EventId failEvent);
    engine::Routine DownloadUpdate(std::string url);
    // The download phase's steps; each sets `ended` when it ended the phase (a failure or Quit).
    // Fetches, parses and checks the server's list (and every verifier's check of the release).
    engine::Routine ReadRemoteList(std::string url, std::shared_ptr<OutPara<FileList>> remoteList,
                                   std::shared_ptr<OutPara<bool>> ended);
    // Splits the server's list into what the device keeps and what it downloads, and names the
    // overlay files to remove.
    static UpdateInfo MakePlan(const FileList& remoteList, const FileList& localInitial, const FileList& localDownload,
                               const std::vector<std::string>& overlayFiles);
    // Verifies what a resumed plan staged before, then stages the rest of `downloadList`, each
    // file checked against its entry. Storage failures propagate.
    engine::Routine StageFiles(std::string url, FileList downloadList, bool resuming,
                               std::shared_ptr<OutPara<bool>> ended);
    engine::Routine ApplyUpdate();
    // The apply phase's steps; each sets `ended` when it ended the phase (a failure or Quit).
    // Strict: every kept file exists and hashes as the plan says.
    engine::Routine VerifyKeptFiles(UpdateInfo plan, std::shared_ptr<OutPara<bool>> ended);
    // One download-list entry into the overlay: its staged copy copied (and in Strict hashed
    // before and after), or an overlay copy an interrupted run made recognised.
    engine::Routine ApplyPlannedFile(Karvo::FileItem item, std::shared_ptr<OutPara<bool>> ended);

    // Shared routines; results come back through the boxes.
    engine::Routine HttpGet(std::shared_ptr<Http> http, std::string url,
                            std::shared_ptr<OutPara<std::shared_ptr<HttpRequest>>> request);
    // The MD5 text of a stored file, 10 blocks per frame; empty when the file cannot be read or
    // the flag said Quit.
    engine::Routine GetFileHashString(Location location, std::string name, std::shared_ptr<OutPara<std::string>> hash);
    engine::Routine GetFileHashString(FileLocator fl, std::shared_ptr<OutPara<std::string>> hash);
    // Hands a stored file's bytes from `from` on to `consume`, 10 blocks per frame, with a check
    // before each; `ok` is false when the file cannot be read to its end or the flag said Quit.
    engine::Routine ReadFileFrom(FileLocator fl, int64_t from, std::function<void(std::span<const uint8_t>)> consume,
                                 std::shared_ptr<OutPara<bool>> ok);
    engine::Routine VerifyDownloadedDataFiles(FileList downloadList, std::shared_ptr<OutPara<int>> count,
                                              std::shared_ptr<OutPara<int64_t>> size);
    // Throws BadLocalList when a local "_list" does not parse.
    engine::Routine GenerateLists(std::shared_ptr<OutPara<FileList>> localListInitial,
                                  std::shared_ptr<OutPara<FileList>> localListDownload);
    // The transfer of one staged file; `ended` is set when the phase ended inside it (Quit).
    // `hash` gets the MD5 of the bytes written (hashed as they are written, and read back only
    // where pieces came too far out of order), still being computed on `hasher`; null when the
    // file cannot be read back. `checks` are fed the file's bytes in order.
    engine::Routine TransferFile(const Karvo::FileItem& item, const std::string& url, class TaskManager& tasks,
                                 engine::crypto::Md5Worker& hasher, FileChecks& checks,
                                 std::shared_ptr<OutPara<bool>> ended,
                                 std::shared_ptr<OutPara<std::shared_ptr<StagedFileHash>>> hash);
    engine::Routine QuitTransfer(class TaskManager& tasks);
    // Apply: copies a staged file into the overlay, 10 blocks per frame.
    enum class CopyOutcome { Copied, Quit, Unreadable, WriteError };
    engine::Routine CopyStagedFile(FileLocator staged, FileLocator overlay,
                                   std::shared_ptr<OutPara<CopyOutcome>> outcome);
    // Waits RetryDelay(failures) of engine real time, or until the flag says Quit.
    engine::Routine WaitBeforeRetry(int failures);
    // A check point: returns once the flag is not Wait, waiting frame by frame.
    engine::Routine WhilePaused();
    // One bookkeeping pass per frame, run after the frame's routines have seen their answers.
    engine::Routine NextTransferFrame();
    bool Quitting() const { return controlFlag_ == ControlFlag::Quit; }

    void Fire(EventId id);
    // Ends the running phase and fires `id` (a listener may start the next phase in it).
    void End(EventId id);
    void Fail(EventId id, std::string message);
    // Counts a failed request, logs it (with at most kLoggedDetailBytes of `detail`, the
    // answer's body), fires FailedRequests at every 101st.
    void CountFailedRequest(RequestFailure failure, const std::string& detail);
    static constexpr size_t kLoggedDetailBytes = 200;
    // The staged copy of `item`, whose MD5 matched its list entry, against every added
    // verifier: through the check fed while it was written (`checks`, one per verifier, null
    // where it has none or when empty), else by Verify; `problem` names what is wrong, empty
    // when the file may be applied.
    engine::Routine VerifyStagedFile(Karvo::FileItem item, FileChecks* checks,
                                     std::shared_ptr<OutPara<std::string>> problem);
    // Removes what an update that is already in place left in the staging area.
    void ClearStaging();
    // The overlay's content list once a plan is applied: every remote entry not kept from the
    // package, in remote-list order.
    static FileList OverlayList(const FileList& remoteList, const std::vector<FileLocator>& retainedList);
    // After a Strict check found the overlay up to date: makes its "_list" say so when it does
    // not (an apply killed before it wrote the list), under the apply flag, so that a kill in
    // the middle is found and repaired at the next start. Throws on a storage error.
    void RepairOverlayList(const FileList& overlayList);
    bool Refuse(const char* what);

    // Plain wrappers of the file system.
    std::vector<std::string> GetFiles(Location location);
    void FileDelete(const FileLocator& fl) { fileSystem_->Delete(fl.location, fl.filename); }
    int64_t FileLength(const FileLocator& fl) { return fileSystem_->GetLength(fl.location, fl.filename); }
    bool FileExists(const FileLocator& fl) { return fileSystem_->Exists(fl.location, fl.filename); }
    std::unique_ptr<engine::io::Stream> FileOpenRead(const FileLocator& fl);
    std::unique_ptr<engine::io::Stream> FileOpenReadWrite(const FileLocator& fl);
    std::unique_ptr<engine::io::Stream> FileCreate(const FileLocator& fl);
    static FileLocator StagedFile(const std::string& name) { return {Location::Update, name + updateFileExtName}; }

    std::shared_ptr<FileSystem> fileSystem_;
    std::shared_ptr<Http> http_;
    EventListener* eventListener_;

    std::string errorMessage_;
    float progress_ = 0;
    int64_t downloadSize_ = 0;
    int64_t bytesDownloaded_ = 0;
    int64_t bytesTransferred_ = 0;
    int piecesWritten_ = 0;
    int numberOfSuccessfulRequests_ = 0;
    int numberOfFailedRequests_ = 0;
    int numberOfFiles_ = 0;
    int filesDownloaded_ = 0;
    ControlFlag controlFlag_ = ControlFlag::Continue;
    VerifyMode verifyMode_ = VerifyMode::Relaxed;
    int concurrent_ = 2;
    double retryDelayFirst_ = 0.05;
    double retryDelayMax_ = 5;
    double retryDueAt_ = 0;
    Phase phase_ = Phase::None;
    RequestFailure lastFailure_;
    RequestFailure lastMismatch_;
    std::vector<std::shared_ptr<StagedFileVerifier>> verifiers_;
};

}  // namespace KarvoSDK
