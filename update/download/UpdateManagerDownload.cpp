// The download phase of UpdateManager: the server's list, the local lists, the plan, the
// leftovers of an interrupted run and the ranged transfer of every planned file.
#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "update/download/StagedFileHash.h"
#include "update/download/UpdateManager.h"
#include "update/karvo/Settings.h"
#include "update/karvo/Util.h"
#include "update/sdk/ContentName.h"
#include "update/sdk/Utility.h"
#include "update/tasks/HttpRequestTask.h"
#include "update/tasks/TaskManager.h"

namespace KarvoSDK {

using Karvo::FileItem;
using Karvo::Settings;
using Karvo::Util;

namespace {

// The three reasons handed to Fail together with DownloadFailed. They stay short and fixed, and
// the detail (address, file name, exception text) goes to the log just before each Fail.
const std::string kBadRemoteList = "bad remote list";
const std::string kBadLocalList = "bad local list";
const std::string kWriteError = "write error";

// A local "_list" that does not parse.
struct BadLocalList : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Why the server's list cannot be used as a plan, or empty when it can.
std::string RemoteListProblem(const std::vector<FileItem>& list) {
    // Exact names seen so far. The list is walked once and the first offending entry decides the
    // answer, so the checks run in the order written here for each entry.
    std::unordered_set<std::string> names;
    for (const FileItem& item : list) {
        if (auto problem = ContentName::Problem(item.name))
            return "the file name \"" + item.name + "\" is not a plain name: " + *problem;
        // RepairOverlayList creates files under these two names itself, so a content file with
        // either name would collide with them. GenerateLists also skips the list's name when it
        // hashes the overlay.
        if (item.name == Settings::listFileName || item.name == UpdateManager::applyFileLocator_.filename)
            return "the file name \"" + item.name + "\" is reserved for the overlay's own files";
        // Zero is accepted: an empty file has no pieces and TransferFile simply creates it. A
        // negative size would upset the piece count, the offsets and the byte totals, which all
        // take it as it is.
        if (item.size < 0) return "the file \"" + item.name + "\" has a negative size";
        // Staged files are found by name alone, so two entries with one name would overwrite each
        // other's staged copy and at least one of them could fail its check on every attempt.
        if (!names.insert(item.name).second) return "the file \"" + item.name + "\" is named twice";
    }
    return {};
}

// Turns any standard exception, from opening the file as much as from parsing it, into
// BadLocalList, so that callers can tell a bad list from other failures. A missing file is not
// treated as an empty list here; callers test for existence first.
std::vector<FileItem> ReadLocalList(FileSystem& fs, Location location) {
    const FileLocator fl(location, Settings::listFileName);
    try {
        auto stream = Utility::OpenRead(fs, fl);
        return UpdateManager::ParseList(*stream);
    } catch (const std::exception& e) {
        throw BadLocalList("the " + LocationName(location) + " content list cannot be read: " + e.what());
    }
}

// Rounds up: with a chunk of 100, a size of 250 gives 3 pieces, 200 gives 2 and 0 gives none.
// Adding the remainder test after the division, instead of adding chunk - 1 before it, cannot
// overflow for sizes near the int64_t limit.
int64_t PieceCount(int64_t size) {
    const int64_t chunk = Settings::chunkSize;
    return size / chunk + (size % chunk != 0 ? 1 : 0);
}

}  // namespace

// Repeats the GET until it succeeds or the manager is quitting; there is no limit on attempts. On
// quitting, request may hold nothing or the last failed answer, so the caller must test Quitting
// before it reads the answer.
engine::Routine UpdateManager::HttpGet(std::shared_ptr<Http> http, std::string url,
                                       std::shared_ptr<OutPara<std::shared_ptr<HttpRequest>>> request) {
    for (int failures = 0;;) {
        if (failures > 0) co_await WaitBeforeRetry(failures);
        co_await WhilePaused();
        if (Quitting()) co_return;
        // A new request is made for each attempt, and storing it in the out parameter keeps it
        // alive while it is awaited and hands it to the caller on success.
        request->para = http->Get(url);
        co_await request->para->Send();
        if (!request->para->IsError()) {
            ++numberOfSuccessfulRequests_;
            co_return;
        }
        ++failures;
        CountFailedRequest({"GET " + url, request->para->FailureReason()}, request->para->ErrorMessage());
    }
}

// Called in strict mode when the plan has nothing to download or remove. In that mode the overlay
// was judged by hashing its files, so a list that is missing, unreadable or different goes
// unnoticed until this comparison.
void UpdateManager::RepairOverlayList(const FileList& overlayList) {
    const FileLocator list(Location::Download, Settings::listFileName);
    if (FileExists(list)) {
        try {
            if (ReadLocalList(*fileSystem_, Location::Download) == overlayList) return;
        } catch (const BadLocalList&) {
            // Rewritten below.
        }
    }
    engine::Engine::Current().log().Warning(
        "UpdateManager: the overlay's list did not describe the overlay; rewriting it");
    // The apply file exists for as long as the list is being rewritten, so an interruption or a
    // write error leaves it behind as a sign of unfinished work. The stream made for the list is a
    // temporary that ends with its own statement, before the apply file is deleted.
    FileCreate(applyFileLocator_)->Close();
    WriteList(*FileCreate(list), overlayList);
    FileDelete(applyFileLocator_);
}

// Waits in real time, one frame at a time, so that quitting ends the wait early. Pausing is not
// looked at here; callers await WhilePaused themselves.
engine::Routine UpdateManager::WaitBeforeRetry(int failures) {
    const engine::Time& time = engine::Engine::Current().time();
    const double until = time.realtimeSinceStartup() + RetryDelay(failures);
    // Several retries can be pending at once, so the shared due time only moves later. This wait
    // still ends at its own deadline.
    retryDueAt_ = std::max(retryDueAt_, until);
    while (time.realtimeSinceStartup() < until && !Quitting()) co_await engine::NextFrame{};
}

// Fills one list for the package and one for the overlay. A missing list leaves its result empty,
// while an unreadable one throws BadLocalList to DownloadUpdate.
engine::Routine UpdateManager::GenerateLists(std::shared_ptr<OutPara<FileList>> localListInitial,
                                             std::shared_ptr<OutPara<FileList>> localListDownload) {
    progress_ = 0;
    Fire(EventId::GenerateListsBegin);
    if (FileExists({Location::Initial, Settings::listFileName}))
        for (FileItem& item : ReadLocalList(*fileSystem_, Location::Initial))
            localListInitial->para.push_back(std::move(item));

    // Relaxed mode takes the overlay's own list at its word and reads no content. Strict mode
    // ignores that list and builds entries from the real name, length and hash of each file, so a
    // damaged or altered file no longer equals its server entry and is planned for download.
    if (verifyMode_ == VerifyMode::Relaxed) {
        if (FileExists({Location::Download, Settings::listFileName}))
            for (FileItem& item : ReadLocalList(*fileSystem_, Location::Download))
                localListDownload->para.push_back(std::move(item));
    } else {
        const std::vector<std::string> names = GetFiles(Location::Download);
        auto hash = std::make_shared<OutPara<std::string>>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == Settings::listFileName) continue;
            const FileLocator fl(Location::Download, names[i]);
            const int64_t length = FileLength(fl);
            co_await GetFileHashString(fl, hash);
            co_await WhilePaused();
            // Leaves with a partial list and without the end event. DownloadUpdate tests Quitting
            // right after this call, so the partial list never reaches MakePlan.
            if (Quitting()) co_return;
            localListDownload->para.emplace_back(names[i], length, hash->para);
            progress_ = Util::CalculateProgress(0, 1, static_cast<int64_t>(i + 1), static_cast<int64_t>(names.size()));
            co_await engine::NextFrame{};
        }
    }
    progress_ = 1;
    Fire(EventId::GenerateListsEnd);
}

// Counts how many files at the start of the list are already staged and whole, and stops at the
// first that is not. With five files of which the third is cut short, count is 2 and size is the
// sum of the first two; StageFiles then transfers the third to the fifth, even if a later one is
// intact.
engine::Routine UpdateManager::VerifyDownloadedDataFiles(FileList downloadList, std::shared_ptr<OutPara<int>> count,
                                                         std::shared_ptr<OutPara<int64_t>> size) {
    progress_ = 0;
    Fire(EventId::VerifyDownloadedDataBegin);
    count->para = 0;
    size->para = 0;
    auto hash = std::make_shared<OutPara<std::string>>();
    auto problem = std::make_shared<OutPara<std::string>>();
    for (size_t i = 0; i < downloadList.size(); ++i) {
        const FileItem& item = downloadList[i];
        const FileLocator staged = StagedFile(item.name);
        // The length is compared first because it is cheap and rules out most partly written files
        // before any hashing.
        if (!FileExists(staged) || FileLength(staged) != item.size) break;
        co_await GetFileHashString(staged, hash);
        co_await WhilePaused();
        if (Quitting() || hash->para != item.hash) break;
        // A file staged by an earlier run was not fed to the verifiers as it was written, so there
        // are no running checks to hand over and nullptr is passed.
        co_await VerifyStagedFile(item, nullptr, problem);
        // Any text in problem ends the loop, so it is still empty whenever the next file starts
        // and needs no clearing.
        if (Quitting() || !problem->para.empty()) break;
        size->para += item.size;
        ++count->para;
        progress_ =
            Util::CalculateProgress(0, 1, static_cast<int64_t>(i + 1), static_cast<int64_t>(downloadList.size()));
        co_await engine::NextFrame{};
    }
    progress_ = 1;
    Fire(EventId::VerifyDownloadedDataEnd);
}

// Fetches, parses and vets the server's list, then lets each added verifier judge it. When ended
// comes back true, the closing event has already been sent and the caller must only return.
engine::Routine UpdateManager::ReadRemoteList(std::string url, std::shared_ptr<OutPara<FileList>> remoteList,
                                              std::shared_ptr<OutPara<bool>> ended) {
    // Set first and cleared on the last line alone, so every early return reports the phase as
    // ended.
    ended->para = true;
    auto response = std::make_shared<OutPara<std::shared_ptr<HttpRequest>>>();
    co_await HttpGet(http_, url + "/" + Settings::listFileName, response);
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);

    try {
        // Parsed line by line straight from the answer's bytes (held to net.maxBodyBytes), with
        // no copy of the text.
        const std::vector<uint8_t>& body = response->para->Data();
        remoteList->para = ParseList(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    } catch (const std::exception& e) {
        engine::Engine::Current().log().Error("UpdateManager: the list at " + url + "/" + Settings::listFileName +
                                              " cannot be read: " + e.what());
        co_return Fail(EventId::DownloadFailed, kBadRemoteList);
    }
    if (std::string problem = RemoteListProblem(remoteList->para); !problem.empty()) {
        engine::Engine::Current().log().Error("UpdateManager: the list at " + url + "/" + Settings::listFileName +
                                              " cannot be used: " + problem);
        co_return Fail(EventId::DownloadFailed, kBadRemoteList);
    }
    // Added checks of the whole release (a signed list of sums) before anything is planned.
    for (const auto& verifier : verifiers_) {
        auto refused = std::make_shared<OutPara<std::string>>();
        co_await verifier->CheckRelease(http_, url, remoteList->para, refused);
        co_await WhilePaused();
        if (Quitting()) co_return End(EventId::Quit);
        // The first refusal stops the phase, and the verifier's own words become the failure
        // reason instead of one of the fixed texts.
        if (!refused->para.empty()) {
            engine::Engine::Current().log().Error("UpdateManager: " + refused->para);
            co_return Fail(EventId::DownloadFailed, refused->para);
        }
    }
    ended->para = false;
}

// Sorts each server entry into kept or to be downloaded, comparing whole entries, not just names.
// The package is asked first, so a file current in both places is kept from the package and its
// overlay copy is removed. An overlay file whose entry has changed is downloaded and is not listed
// for removal, since the server still names it.
UpdateInfo UpdateManager::MakePlan(const FileList& remoteList, const FileList& localInitial,
                                   const FileList& localDownload, const std::vector<std::string>& overlayFiles) {
    const std::unordered_set<FileItem> inPackage(localInitial.begin(), localInitial.end());
    const std::unordered_set<FileItem> inOverlay(localDownload.begin(), localDownload.end());
    std::vector<FileLocator> retainedList;
    FileList downloadList;
    std::unordered_set<std::string> remoteNames;
    for (const FileItem& item : remoteList) {
        remoteNames.insert(item.name);
        if (inPackage.contains(item))
            retainedList.emplace_back(Location::Initial, item.name);
        else if (inOverlay.contains(item))
            retainedList.emplace_back(Location::Download, item.name);
        else
            downloadList.push_back(item);
    }
    // Overlay copies that would hide the package's current copy, then files the server no
    // longer names.
    const std::unordered_set<std::string> overlayNames(overlayFiles.begin(), overlayFiles.end());
    std::vector<std::string> removedList;
    for (const FileLocator& kept : retainedList)
        if (kept.location == Location::Initial && overlayNames.contains(kept.filename))
            removedList.push_back(kept.filename);
    // These names are absent from the server's list, while those added above are present in it, so
    // the two loops cannot list the same name twice. The overlay's own list is left alone.
    for (const std::string& name : overlayFiles)
        if (name != Settings::listFileName && !remoteNames.contains(name)) removedList.push_back(name);

    UpdateInfo plan;
    plan.SetRemoteList(remoteList);
    plan.SetRetainedList(retainedList);
    plan.SetDownloadList(downloadList);
    plan.SetRemovedList(removedList);
    return plan;
}

// Runs the phase in order: server list, local lists, plan, stored plan, transfer. Each way out
// sends a closing event through End or Fail, either here or in the routine that set ended, and
// Quitting is tested again after the long steps.
engine::Routine UpdateManager::DownloadUpdate(std::string url) {
    Fire(EventId::DownloadCheck);
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);

    // The server's list.
    if (!url.empty() && url.back() == '/') url.pop_back();
    auto remote = std::make_shared<OutPara<FileList>>();
    auto ended = std::make_shared<OutPara<bool>>();
    co_await ReadRemoteList(url, remote, ended);
    if (ended->para) co_return;

    // What the device holds.
    auto localInitial = std::make_shared<OutPara<FileList>>();
    auto localDownload = std::make_shared<OutPara<FileList>>();
    std::string badLocal;
    try {
        co_await GenerateLists(localInitial, localDownload);
    } catch (const BadLocalList& e) {
        badLocal = e.what();
    }
    if (!badLocal.empty()) {
        engine::Engine::Current().log().Error("UpdateManager: " + badLocal);
        co_return Fail(EventId::DownloadFailed, kBadLocalList);
    }
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);

    // The plan.
    const UpdateInfo plan =
        MakePlan(remote->para, localInitial->para, localDownload->para, GetFiles(Location::Download));
    // A plan that only removes files does not count as up to date. It goes on through StageFiles,
    // which then has nothing to transfer, and ends with DownloadFinished.
    if (plan.GetDownloadList().empty() && plan.GetRemovedList().empty()) {
        // Anything still staged belongs to an update that is already in place.
        ClearStaging();
        std::string failure;
        try {
            if (verifyMode_ == VerifyMode::Strict)
                RepairOverlayList(OverlayList(plan.GetRemoteList(), plan.GetRetainedList()));
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) {
            engine::Engine::Current().log().Error("UpdateManager: the overlay's list cannot be written: " + failure);
            co_return Fail(EventId::DownloadFailed, kWriteError);
        }
        co_return End(EventId::DownloadUptodate);
    }

    // Staged files may be reused only if they were fetched for the same plan. A stored plan that
    // is missing or differs in its server, retained or download list means starting at the first
    // file.
    std::optional<UpdateInfo> stored = Utility::LoadObjectFromFile<UpdateInfo>(*fileSystem_, infoFileLocator_);
    const bool resuming = stored && stored->VerifyRemoteList(plan.GetRemoteList()) &&
                          stored->VerifyRetainedList(plan.GetRetainedList()) &&
                          stored->VerifyDownloadList(plan.GetDownloadList());
    if (!resuming) {
        try {
            // Stored before the first piece is staged, so that a run interrupted during the
            // transfer finds a matching plan next time and can resume.
            Utility::SaveObjectToFile(*fileSystem_, infoFileLocator_, plan);
        } catch (const std::exception& e) {
            engine::Engine::Current().log().Error(std::string("UpdateManager: the update plan cannot be stored: ") +
                                                  e.what());
            co_return Fail(EventId::DownloadFailed, kWriteError);
        }
    }

    // The transfer. Any storage failure ends the phase with "write error"; the staged file open
    // at the time is closed as its stream goes out of scope.
    std::string storageFailure;
    try {
        co_await StageFiles(url, plan.GetDownloadList(), resuming, ended);
    } catch (const std::exception& e) {
        storageFailure = e.what();
    }
    if (!storageFailure.empty()) {
        engine::Engine::Current().log().Error("UpdateManager: staging failed: " + storageFailure);
        co_return Fail(EventId::DownloadFailed, kWriteError);
    }
    if (ended->para) co_return;

    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);
    End(EventId::DownloadFinished);
}

// Brings every file of the list into staging, checked. It uses the same ended convention as
// ReadRemoteList, while storage errors leave it as exceptions that DownloadUpdate turns into a
// failure.
engine::Routine UpdateManager::StageFiles(std::string url, FileList downloadList, bool resuming,
                                          std::shared_ptr<OutPara<bool>> ended) {
    ended->para = true;
    // The total covers the whole list, including files left by an earlier run. Their bytes are
    // added to bytesDownloaded_ below, so progress resumes where it stood instead of at zero.
    for (const FileItem& item : downloadList) downloadSize_ += item.size;
    numberOfFiles_ = static_cast<int>(downloadList.size());
    size_t fileIndex = 0;
    if (resuming) {
        auto count = std::make_shared<OutPara<int>>();
        auto size = std::make_shared<OutPara<int64_t>>();
        co_await VerifyDownloadedDataFiles(downloadList, count, size);
        co_await WhilePaused();
        if (Quitting()) co_return End(EventId::Quit);
        fileIndex = static_cast<size_t>(count->para);
        bytesDownloaded_ += size->para;
        progress_ = Util::CalculateProgress(0, 1, bytesDownloaded_, downloadSize_);
    } else {
        progress_ = 0;
    }
    filesDownloaded_ = static_cast<int>(fileIndex);

    Fire(EventId::DownloadReady);
    co_await WhilePaused();
    if (Quitting()) co_return End(EventId::Quit);

    if (fileIndex < downloadList.size()) {
        Fire(EventId::TransferBegin);
        auto tasks = std::make_unique<TaskManager>(*this, concurrent_);
        // A file's digest is finished on one hasher while the next file is transferred and
        // hashed on the other, so the hashing of a large file goes on under the round trips of
        // the small files after it. A file is therefore checked once the file after it is
        // transferred (the last one at once).
        std::array<std::unique_ptr<engine::crypto::Md5Worker>, 2> hashers{
            std::make_unique<engine::crypto::Md5Worker>(), std::make_unique<engine::crypto::Md5Worker>()};
        // TransferFile gives the hash a callback that refers to checks, so a Staged must stay at
        // one address. It lives on the heap and only its pointer moves from current to unchecked.
        // The hash is declared after checks and so is destroyed before them.
        struct Staged {
            size_t index = 0;
            FileChecks checks;
            std::shared_ptr<OutPara<std::shared_ptr<StagedFileHash>>> hash =
                std::make_shared<OutPara<std::shared_ptr<StagedFileHash>>>();
        };
        // Declared after the hashers, so it is destroyed first and its hash does not outlive the
        // hasher it refers to.
        std::unique_ptr<Staged> unchecked;  // transferred, not yet checked
        auto quit = std::make_shared<OutPara<bool>>();
        auto problem = std::make_shared<OutPara<std::string>>();
        for (int failures = 0;;) {
            std::unique_ptr<Staged> current;
            // Once every file is transferred, current stays empty and this last pass only checks
            // the file still waiting.
            if (fileIndex < downloadList.size()) {
                current = std::make_unique<Staged>();
                current->index = fileIndex;
                const FileItem& item = downloadList[fileIndex];
                for (const auto& verifier : verifiers_) current->checks.push_back(verifier->BeginFile(item));
                // At most two files are held at once and they are neighbours in the list, so the
                // parity of the index gives them different hashers: file 4 uses the first and file
                // 5 the second. File 6 returns to the first only after file 4 has been checked.
                co_await TransferFile(item, url, *tasks, *hashers[fileIndex % 2], current->checks, quit, current->hash);
                // TransferFile has already sent the quit event, and ended is still true, so
                // DownloadUpdate sends nothing more.
                if (quit->para) co_return;
            }
            if (unchecked) {
                const FileItem& item = downloadList[unchecked->index];
                // Nothing reaches the apply phase unless it matches its list entry: its MD5 (taken
                // as the pieces were written), then every added verifier.
                problem->para.clear();
                // An empty digest means the staged file could not be read back. It cannot be told
                // from a mismatch below and leads to the same repeat.
                const std::string md5 = unchecked->hash->para ? unchecked->hash->para->Final() : std::string();
                if (md5 != item.hash)
                    problem->para = "the downloaded copy of " + item.name + " does not match its list entry (MD5 " +
                                    (md5.empty() ? std::string("unreadable") : md5) + ", the list says " + item.hash +
                                    ")";
                else
                    co_await VerifyStagedFile(item, &unchecked->checks, problem);
                co_await WhilePaused();
                if (Quitting()) co_return End(EventId::Quit);
                if (!problem->para.empty()) {
                    // Its pieces are discarded (the staged file is made anew) and asked for again,
                    // and so are those of the file transferred after it.
                    bytesDownloaded_ -= item.size;
                    if (current) bytesDownloaded_ -= downloadList[current->index].size;
                    CountFailedRequest({"GET " + url + "/" + item.name, problem->para, true}, "");
                    // Consecutive failed checks lengthen the delay; the count returns to zero once
                    // a file passes.
                    co_await WaitBeforeRetry(++failures);
                    // Goes back to the failed file. If file 7 fails after file 8 was transferred,
                    // both are fetched again, which keeps the checked files an unbroken run from
                    // the start of the list. filesDownloaded_ needs no correction because it
                    // counts checked files only.
                    fileIndex = unchecked->index;
                    unchecked.reset();
                    continue;
                }
                failures = 0;
                filesDownloaded_ = static_cast<int>(unchecked->index + 1);
            }
            if (!current) break;
            unchecked = std::move(current);
            ++fileIndex;
        }
        co_await WhilePaused();
        if (Quitting()) co_return End(EventId::Quit);
        progress_ = 1;
        Fire(EventId::TransferEnd);
    }
    ended->para = false;
}

// Requests one file in ranges, writes the pieces at their offsets as they arrive and hashes them
// on the way. It returns with every piece written and no request of this file left over, so the
// same TaskManager can serve the next file at once.
engine::Routine UpdateManager::TransferFile(const FileItem& item, const std::string& url, TaskManager& tasks,
                                            engine::crypto::Md5Worker& hasher, FileChecks& checks,
                                            std::shared_ptr<OutPara<bool>> ended,
                                            std::shared_ptr<OutPara<std::shared_ptr<StagedFileHash>>> hashed) {
    // Stays empty unless the whole file has been hashed, which is how StageFiles learns that
    // reading back failed.
    hashed->para.reset();
    std::unique_ptr<engine::io::Stream> staged = FileCreate(StagedFile(item.name));
    StagedFileHash::Consumer feedChecks;
    // A verifier may have no running check for this file. If none has one, the consumer is left
    // empty and no bytes are passed on.
    if (std::any_of(checks.begin(), checks.end(), [](const auto& check) { return check != nullptr; }))
        feedChecks = [&checks](std::span<const uint8_t> bytes) {
            for (const auto& check : checks)
                if (check) check->Add(bytes);
        };
    // Pieces far out of order are read back at the end instead of being kept.
    auto hash = std::make_shared<StagedFileHash>(hasher, static_cast<size_t>(std::max(16, 4 * concurrent_)),
                                                 std::move(feedChecks));
    const int64_t pieces = PieceCount(item.size);
    const std::string address = url + "/" + item.name;
    // requested is also the index of the next piece to ask for, and written never exceeds it. A
    // retry reuses its task, so neither number moves when a request fails.
    int64_t requested = 0;
    int64_t written = 0;
    while (written < pieces) {
        co_await WhilePaused();
        if (Quitting()) {
            co_await QuitTransfer(tasks);
            staged->Close();
            ended->para = true;
            co_return End(EventId::Quit);
        }
        while (tasks.pendingCount() < concurrent_ && requested < pieces) {
            const int64_t offset = requested * Settings::chunkSize;
            // The last piece is cut to what remains: a size of 250 with a chunk of 100 gives
            // offsets 0, 100 and 200 with lengths 100, 100 and 50.
            const auto length = static_cast<int32_t>(std::min<int64_t>(Settings::chunkSize, item.size - offset));
            auto task = std::make_shared<HttpRequestTask>(http_, address, offset, length);
            // Stored as int64_t and read back below with any_cast of exactly that type; another
            // integer type here would make the cast throw.
            task->userData = offset;
            task->listName = item.name;
            task->listSize = item.size;
            tasks.Add(std::move(task));
            ++requested;
        }
        for (const auto& task : tasks.FetchFailedTasks()) {
            auto& request = static_cast<HttpRequestTask&>(*task);
            // Each piece counts its own failures, and the delay travels with the task, so one
            // failing range does not hold up this loop or the other pieces.
            request.retryDelaySeconds = RetryDelay(++request.failures);
            retryDueAt_ = std::max(retryDueAt_,
                                   engine::Engine::Current().time().realtimeSinceStartup() + request.retryDelaySeconds);
            tasks.Add(task);
            // HTTP ranges include their last byte, hence the minus one: offset 100 with length 100
            // is reported as bytes 100-199.
            CountFailedRequest({"GET " + address + " bytes " + std::to_string(request.offset()) + "-" +
                                    std::to_string(request.offset() + request.length() - 1),
                                request.failureReason, request.contentMismatch},
                               request.errorMessage);
        }
        // A listener that paused or stopped the phase on FailedRequests gets no new request.
        const bool going = controlFlag_ == ControlFlag::Continue;
        // The frame's bookkeeping pass: collect what ended, give the freed slots to the pieces
        // waiting for one, then write and hash what ended while those requests are on their
        // way. The pieces it found finished reach the staged file in this frame.
        if (going) tasks.Update();
        // In file order, so the pieces of one pass continue the hashed start of the file.
        TaskManager::TaskList finished = tasks.FetchFinishedTasks();
        std::sort(finished.begin(), finished.end(), [](const auto& a, const auto& b) {
            return std::any_cast<int64_t>(a->userData) < std::any_cast<int64_t>(b->userData);
        });
        for (const auto& task : finished) {
            const auto offset = std::any_cast<int64_t>(task->userData);
            const std::vector<uint8_t>& data = static_cast<HttpRequestTask&>(*task).request()->Data();
            // Pieces that follow one another need no seek; only a gap or a step back moves the
            // position.
            if (staged->Position() != offset) staged->SetPosition(offset);
            Util::WriteFile(*staged, std::span<const uint8_t>(data));
            hash->Add(offset, data);
            bytesDownloaded_ += static_cast<int64_t>(data.size());
            bytesTransferred_ += static_cast<int64_t>(data.size());
            ++numberOfSuccessfulRequests_;
            ++piecesWritten_;
            ++written;
        }
        progress_ = Util::CalculateProgress(0, 1, bytesDownloaded_, downloadSize_);
        // The file is whole: it is verified and the next file's pieces start in this pass.
        if (written == pieces) break;
        co_await NextTransferFrame();
    }
    staged->Close();
    // Pieces dropped for arriving too far out of order leave the hash short of the end. The rest
    // is read from the staged file, which is closed by now, starting at the first byte not yet
    // hashed.
    if (hash->hashed() < item.size) {
        auto ok = std::make_shared<OutPara<bool>>();
        // A named function, not a temporary inside the co_await (which GCC 12 destroys twice).
        std::function<void(std::span<const uint8_t>)> add = [hash](std::span<const uint8_t> block) {
            hash->AddReadBack(block);
        };
        co_await ReadFileFrom(StagedFile(item.name), hash->hashed(), add, ok);
        // Leaves hashed empty. StageFiles then either sees that the manager is quitting or treats
        // the file as a mismatch and fetches it again.
        if (!ok->para) co_return;
    }
    hashed->para = hash;
}

// Asks the tasks to cancel and keeps updating until the manager holds none, so that TransferFile
// closes the staged file and reports the quit only after the last request has ended.
engine::Routine UpdateManager::QuitTransfer(TaskManager& tasks) {
    // Requests in flight end on their own; what they bring is not written.
    tasks.SetCancel(true);
    for (;;) {
        // Update runs before the count is tested, so tasks that have already ended are collected
        // without waiting another frame.
        tasks.Update();
        if (tasks.count() == 0) break;
        co_await engine::NextFrame{};
    }
}

}  // namespace KarvoSDK
