// The members both phases share: creation, state, events, check points, the file hash and the
// file system wrappers. The phases themselves are in UpdateManagerDownload.cpp and
// update/apply/UpdateManagerApply.cpp.
#include "update/download/UpdateManager.h"

#include <algorithm>
#include <exception>
#include <span>

#include "platform/crypto/Md5.h"
#include "platform/engine/Engine.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"
#include "update/sdk/Utility.h"

namespace KarvoSDK {

using engine::io::FileAccess;
using engine::io::FileMode;
using Karvo::FileItem;

std::shared_ptr<UpdateManager> UpdateManager::Create(engine::SceneObject& where, std::shared_ptr<FileSystem> fileSystem,
                                                     std::shared_ptr<Http> http, EventListener* eventListener) {
    return where.AddComponent<UpdateManager>(std::move(fileSystem), std::move(http), eventListener);
}

UpdateManager::UpdateManager(std::shared_ptr<FileSystem> fileSystem, std::shared_ptr<Http> http,
                             EventListener* eventListener)
    : fileSystem_(std::move(fileSystem)), http_(std::move(http)), eventListener_(eventListener) {
    // With no current engine the member defaults stay: 0.05 seconds first, 5 at most.
    if (const engine::Engine* engine = engine::Engine::TryCurrent())
        SetRetryDelays(engine->netSettings().retryDelaySeconds, engine->netSettings().retryDelayMaxSeconds);
}

double UpdateManager::RetryDelay(int failures) const {
    double delay = retryDelayFirst_;
    // Doubling ends at the cap, however many failures were counted. With 0.05 and 5 the first
    // failure waits 0.05, the second 0.1, the seventh 3.2, and the eighth reaches 6.4, which is
    // cut to 5.
    for (int i = 1; i < failures && delay < retryDelayMax_; ++i) delay *= 2;
    return std::min(delay, retryDelayMax_);
}

bool UpdateManager::HasApplyFlag() { return FileExists(applyFileLocator_); }

void UpdateManager::ClearApplyFlag() {
    if (FileExists(applyFileLocator_)) FileDelete(applyFileLocator_);
}

// True means the caller must return. Both start methods ask before they reset anything, so a
// refused call leaves the running phase's counters and control flag as they were.
bool UpdateManager::Refuse(const char* what) {
    if (phase_ == Phase::None) return false;
    const char* running = phase_ == Phase::Download ? "download" : "apply";
    engine::Engine::Current().log().Error(std::string("UpdateManager: ") + what + " refused: the " + running +
                                          " phase is still running (wait for its last event)");
    return true;
}

void UpdateManager::StartDownloadUpdate(const std::string& url) {
    if (Refuse("StartDownloadUpdate")) return;
    progress_ = 0;
    downloadSize_ = bytesDownloaded_ = bytesTransferred_ = 0;
    numberOfSuccessfulRequests_ = numberOfFailedRequests_ = 0;
    numberOfFiles_ = filesDownloaded_ = piecesWritten_ = 0;
    lastFailure_ = lastMismatch_ = {};
    errorMessage_.clear();
    // Also wipes a Quit left over from the previous phase, which would stop the new one at its
    // first check.
    controlFlag_ = ControlFlag::Continue;
    // Set before the routine is started: should the body run and end at once, a later assignment
    // would overwrite the None stored by End() and block further starts.
    phase_ = Phase::Download;
    StartRoutine(RunPhase(DownloadUpdate(url), EventId::DownloadFailed));
}

void UpdateManager::StartApplyUpdate() {
    if (Refuse("StartApplyUpdate")) return;
    progress_ = 0;
    errorMessage_.clear();
    controlFlag_ = ControlFlag::Continue;
    phase_ = Phase::Apply;
    StartRoutine(RunPhase(ApplyUpdate(), EventId::ApplyFailed));
}

// Awaits the phase body and turns an exception that escapes it into the phase's failure event.
// Only the text is kept in the handler, and the event is fired after leaving it. If the phase has
// already ended and no other was started, phase_ is None and no second ending event follows.
engine::Routine UpdateManager::RunPhase(engine::Routine body, EventId failEvent) {
    std::string unexpected;
    try {
        co_await std::move(body);
    } catch (const std::exception& e) {
        unexpected = e.what();
    }
    // A phase that stopped on an error it did not expect still ends with its failure event.
    if (!unexpected.empty() && phase_ != Phase::None) {
        engine::Engine::Current().log().Error("UpdateManager: " + unexpected);
        Fail(failEvent, unexpected);
    }
}

void UpdateManager::Fire(EventId id) {
    if (eventListener_) eventListener_->OnEvent(id);
}

void UpdateManager::End(EventId id) {
    // Cleared before the event, because the listener may start the next phase from inside it; in
    // the other order Refuse() would turn that call away.
    phase_ = Phase::None;
    Fire(id);
}

void UpdateManager::Fail(EventId id, std::string message) {
    // Stored first so that the listener can read errorMessage() during the event. Once End()
    // returns, a new phase may already have reset it, so nothing may be written after that call.
    errorMessage_ = std::move(message);
    End(id);
}

namespace {

// At most `max` bytes of an answer's body for the log: cut on a character boundary, control
// characters shown as spaces.
std::string Excerpt(const std::string& text, size_t max) {
    // While the first byte left out is a UTF-8 continuation byte (10xxxxxx), the cut moves back.
    // For the bytes 61 C3 A9 and a max of 2, the byte at 2 is A9, so n drops to 1, where C3 starts
    // a character; the result is "a... (3 bytes)".
    size_t n = std::min(text.size(), max);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::string out = text.substr(0, n);
    // Line breaks are replaced too, which keeps the body on one log line. The cast matters where
    // char is signed: bytes from 0x80 up would be negative and turn into spaces.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (n < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

void UpdateManager::CountFailedRequest(RequestFailure failure, const std::string& detail) {
    std::string line = "UpdateManager: " + failure.what + " failed";
    if (!failure.reason.empty()) line += ": " + failure.reason;
    // A detail equal to the reason is left out, so the line does not say the same thing twice.
    if (!detail.empty() && detail != failure.reason) line += " (" + Excerpt(detail, kLoggedDetailBytes) + ")";
    engine::Engine::Current().log().Warning(line);
    // The copy has to come before the next line, which moves `failure` away.
    if (failure.contentMismatch) lastMismatch_ = failure;
    lastFailure_ = std::move(failure);
    // The count restarts before the event, so the listener reads 0 from numberOfFailedRequests();
    // the failure records are already set and can be read there.
    if (++numberOfFailedRequests_ >= kFailedRequestsPerEvent) {
        numberOfFailedRequests_ = 0;
        Fire(EventId::FailedRequests);
    }
}

// Returns for Quit as well as for Continue, so a caller has to ask Quitting() afterwards.
engine::Routine UpdateManager::WhilePaused() {
    while (controlFlag_ == ControlFlag::Wait) co_await engine::NextFrame{};
}

engine::Routine UpdateManager::NextTransferFrame() {
    // Waiting for the end of the next frame lets the request routines of that frame record
    // their answers first, so a request that took one frame is collected in that frame.
    co_await engine::NextFrame{};
    co_await engine::WaitForEndOfFrame{};
}

engine::Routine UpdateManager::GetFileHashString(Location location, std::string name,
                                                 std::shared_ptr<OutPara<std::string>> hash) {
    co_await GetFileHashString(FileLocator(location, std::move(name)), hash);
}

engine::Routine UpdateManager::GetFileHashString(FileLocator fl, std::shared_ptr<OutPara<std::string>> hash) {
    hash->para.clear();
    // Shared with the lambda below, so the digest lives as long as any copy of that function does.
    auto md5 = std::make_shared<engine::crypto::Md5>();
    auto ok = std::make_shared<OutPara<bool>>();
    // A named function, not a temporary inside the co_await (which GCC 12 destroys twice).
    std::function<void(std::span<const uint8_t>)> add = [md5](std::span<const uint8_t> block) { md5->Update(block); };
    co_await ReadFileFrom(std::move(fl), 0, add, ok);
    // Only a read to the end yields a digest; one over part of a file would look just like a real
    // one.
    if (ok->para) hash->para = Karvo::Util::HashToString(md5->Final());
}

engine::Routine UpdateManager::ReadFileFrom(FileLocator fl, int64_t from,
                                            std::function<void(std::span<const uint8_t>)> consume,
                                            std::shared_ptr<OutPara<bool>> ok) {
    ok->para = false;
    std::unique_ptr<engine::io::Stream> stream;
    std::string failure;
    // One handler covers opening, seeking, reading and `consume`, so an exception from the
    // consumer is also logged and reported as a failed read.
    try {
        stream = FileOpenRead(fl);
        // Reading from 0 asks no seeking of the stream.
        if (from > 0) stream->SetPosition(from);
        std::vector<uint8_t> buffer(kBlockSize);
        for (int blocks = 0;;) {
            const int n = Karvo::Util::ReadFile(*stream, buffer.data(), kBlockSize);
            if (n == 0) {
                ok->para = true;
                break;
            }
            // The check sits between reading and handing over: after a Quit the block just read is
            // dropped and `ok` stays false.
            co_await WhilePaused();
            if (Quitting()) break;
            consume(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
            // The counter belongs to this call, so two files read at the same time get ten blocks
            // a frame each.
            if (++blocks % kBlocksPerFrame == 0) co_await engine::NextFrame{};
        }
        stream->Close();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        // An exception from Close() would arrive after `ok` was set to true, so it is taken back
        // here.
        ok->para = false;
        stream.reset();
        engine::Engine::Current().log().Warning("UpdateManager: cannot hash " + LocationName(fl.location) + "/" +
                                                fl.filename + ": " + failure);
    }
}

engine::Routine UpdateManager::VerifyStagedFile(FileItem item, FileChecks* checks,
                                                std::shared_ptr<OutPara<std::string>> problem) {
    problem->para.clear();
    const FileLocator staged = StagedFile(item.name);
    // Checks fed during the transfer finish first, as they need no reading; a problem there spares
    // the remaining verifiers the file. Entry i belongs to verifier i: with three verifiers and a
    // null second check, the first and third finish here and Verify runs only for the second.
    for (size_t i = 0; checks && i < checks->size() && i < verifiers_.size(); ++i) {
        if (!(*checks)[i]) continue;
        problem->para = (*checks)[i]->Finish();
        if (!problem->para.empty()) co_return;
    }
    // Walks by index because a verifier added during a wait may reallocate the vector. One added
    // after `checks` was made lies beyond its end and goes through Verify.
    for (size_t i = 0; i < verifiers_.size(); ++i) {
        if (checks && i < checks->size() && (*checks)[i]) continue;
        co_await verifiers_[i]->Verify(*fileSystem_, item, staged, problem);
        // A Quit can leave `problem` empty with verifiers still to run, so the caller must ask
        // Quitting() before taking empty as a pass.
        if (!problem->para.empty() || Quitting()) co_return;
    }
}

std::vector<std::string> UpdateManager::GetFiles(Location location) { return fileSystem_->GetFiles(location); }

std::unique_ptr<engine::io::Stream> UpdateManager::FileOpenRead(const FileLocator& fl) {
    return fileSystem_->Open(fl.location, fl.filename, FileMode::Open, FileAccess::Read);
}

std::unique_ptr<engine::io::Stream> UpdateManager::FileOpenReadWrite(const FileLocator& fl) {
    return fileSystem_->Open(fl.location, fl.filename, FileMode::Open, FileAccess::ReadWrite);
}

std::unique_ptr<engine::io::Stream> UpdateManager::FileCreate(const FileLocator& fl) {
    return fileSystem_->Open(fl.location, fl.filename, FileMode::Create, FileAccess::Write);
}

// Deletes every name listed in Update, the stored plan "info" included, so it may run only when
// that plan is no longer needed. GetFiles returns its own list of names, which the deletions do
// not disturb.
void UpdateManager::ClearStaging() {
    for (const std::string& name : GetFiles(Location::Update)) fileSystem_->Delete(Location::Update, name);
}

// Parsing and writing both go to Karvo::ContentList, so a change to the text format belongs there.
std::vector<FileItem> UpdateManager::ParseList(engine::io::Stream& stream) { return Karvo::ContentList::Parse(stream); }
std::vector<FileItem> UpdateManager::ParseList(std::string_view text) { return Karvo::ContentList::Parse(text); }
std::vector<FileItem> UpdateManager::ParseList(Karvo::TextReader& reader) { return Karvo::ContentList::Parse(reader); }
void UpdateManager::WriteList(engine::io::Stream& stream, const std::vector<FileItem>& list) {
    Karvo::ContentList::Write(stream, list);
}

}  // namespace KarvoSDK
