#include "tools/UpdateCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "app/update/HotUpdateSettings.h"
#include "app/update/NetSettingsReader.h"
#include "platform/config/HostSettings.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/web/WebBackend.h"
#include "platform/zip/ZipReader.h"
#include "update/download/UpdateManager.h"
#include "update/sdk/MyFileSystem.h"
#include "update/sdk/MyHttp.h"
#include "update/verify/SignedReleaseVerifier.h"

namespace corvane::tools {

namespace {

using KarvoSDK::ControlFlag;
using KarvoSDK::EventId;
using KarvoSDK::UpdateManager;
using KarvoSDK::VerifyMode;

constexpr int kUpToDate = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kUnreachable = 3;
constexpr int kContentMismatch = 4;
constexpr int kInterrupted = 130;

std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }

std::string Mib(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Drives the manager through its phases as the phone's update driver does, and remembers how
// the run ended.
class UpdateRun final : public KarvoSDK::EventListener {
public:
    UpdateRun(const UpdateOptions& options) : options_(options) {}

    void Begin(UpdateManager& manager) {
        manager_ = &manager;
        manager.SetConcurrent(options_.concurrency);
        if (manager.HasApplyFlag()) {
            // An apply was interrupted: finish it, checking everything it relies on.
            Say("an earlier apply did not finish (download/.apply is there): finishing it, checking every file");
            finishingApply_ = true;
            manager.SetVerifyMode(VerifyMode::Strict);
            manager.StartApplyUpdate();
        } else {
            StartDownload(options_.strict ? VerifyMode::Strict : VerifyMode::Relaxed);
        }
    }

    void OnEvent(EventId id) override {
        if (options_.verbose) {
            ClearProgress();
            std::cout << KarvoSDK::EventIdName(id) << std::endl;
        }
        UpdateManager& m = *manager_;
        if (id == EventId::TransferBegin) {
            transferring_ = true;
            transferStart = std::chrono::steady_clock::now();
        }
        if (id == EventId::TransferEnd || (transferring_ && id == EventId::Quit)) {
            transferring_ = false;
            transferEnd = std::chrono::steady_clock::now();
            framesToTransferEnd = frames;
        }
        switch (id) {
            case EventId::DownloadUptodate:
                Finish(kUpToDate, "up to date");
                break;
            case EventId::DownloadReady:
                if (m.numberOfFiles() > 0)
                    Say(std::to_string(m.numberOfFiles() - m.filesDownloaded()) + " files, " +
                        Mib(m.downloadSize() - m.bytesDownloaded()) + " MiB to download");
                break;
            case EventId::DownloadFinished:
                if (options_.downloadOnly) {
                    Finish(kUpToDate, "downloaded: " + std::to_string(m.numberOfFiles()) +
                                          " files staged; the next run applies them");
                    break;
                }
                m.SetVerifyMode(options_.strict ? VerifyMode::Strict : VerifyMode::Relaxed);
                applying_ = true;
                m.StartApplyUpdate();
                break;
            case EventId::ApplyFinished:
                applying_ = false;
                if (finishingApply_) {
                    // The interrupted apply is done; now see whether the server has more.
                    finishingApply_ = false;
                    StartDownload(options_.strict ? VerifyMode::Strict : VerifyMode::Relaxed);
                } else {
                    Finish(kUpToDate, "updated: " + std::to_string(m.numberOfFiles()) + " files, " +
                                          Mib(m.bytesTransferred()) + " MiB transferred");
                }
                break;
            case EventId::ApplyFailed:
                applying_ = false;
                if (!repairing_) {
                    // Rebuild the plan from what the overlay really holds, then apply again.
                    repairing_ = true;
                    finishingApply_ = false;
                    Say("apply failed (" + m.errorMessage() + "); checking the overlay file by file");
                    m.ClearApplyFlag();
                    StartDownload(VerifyMode::Strict);
                } else {
                    // The overlay is half rewritten: the apply flag stays, so the next run
                    // checks every file before it trusts anything (and says so).
                    Finish(kFailed, m.errorMessage() + "; download/.apply stays, and the next run checks every file");
                }
                break;
            case EventId::DownloadFailed:
                Finish(kFailed, m.errorMessage());
                break;
            case EventId::FailedRequests:
                if (++failedRounds_ >= options_.giveUp) {
                    giveUp_ = true;
                    m.SetControlFlag(ControlFlag::Quit);
                }
                break;
            case EventId::Quit:
                if (giveUp_)
                    GiveUp(m);
                else
                    Finish(kInterrupted, "interrupted");
                break;
            default:
                break;
        }
    }

    // Transfer time and the cost of each frame run during it; frames stepped so far, and how
    // many had been stepped when the transfer ended (the first frame of the run counts).
    bool transferring() const { return transferring_; }
    std::vector<double> frameCosts;
    std::chrono::steady_clock::time_point transferStart, transferEnd;
    int frames = 0;
    int framesToTransferEnd = 0;

    bool done() const { return done_; }
    int exitCode() const { return exitCode_; }
    const std::string& message() const { return message_; }

    // Redraws the progress bar, at most ten times a second.
    void ShowProgress(bool force = false) {
        auto now = std::chrono::steady_clock::now();
        if (!force && now - lastDraw_ < std::chrono::milliseconds(isTty_ ? 100 : 1000)) return;
        lastDraw_ = now;
        const UpdateManager& m = *manager_;
        constexpr int kWidth = 30;
        const float p = std::clamp(m.progress(), 0.0f, 1.0f);
        const int filled = static_cast<int>(p * kWidth);
        std::ostringstream line;
        line << (applying_ ? "applying    " : "downloading ") << '[' << std::string(filled, '#')
             << std::string(kWidth - filled, '-') << "] " << static_cast<int>(p * 100) << "%  "
             << Mib(m.bytesDownloaded()) << "/" << Mib(m.downloadSize()) << " MiB  " << m.filesDownloaded() << "/"
             << m.numberOfFiles() << " files";
        if (isTty_) {
            std::cerr << '\r' << line.str() << "\x1b[K" << std::flush;
            drawn_ = true;
        } else if (m.downloadSize() > 0) {
            std::cerr << line.str() << '\n';
        }
    }

private:
    void StartDownload(VerifyMode mode) {
        manager_->SetVerifyMode(mode);
        manager_->StartDownloadUpdate(options_.url);
    }
    // Why the run stopped asking: the server's files differ from its list (a stale cache in
    // front of it, most often), or the last failure seen.
    void GiveUp(const UpdateManager& m) {
        const std::string count =
            std::to_string(failedRounds_ * UpdateManager::kFailedRequestsPerEvent) + " failed requests";
        const UpdateManager::RequestFailure& last = m.lastFailedRequest();
        const std::string lastText = last.what + (last.reason.empty() ? "" : ": " + last.reason);
        const UpdateManager::RequestFailure& mismatch = m.lastContentMismatch();
        if (!mismatch.what.empty()) {
            std::string text = "the server's content does not match its list: " + mismatch.reason + " (gave up after " +
                               count + "; the last: " + lastText +
                               "). Publish new content under a new address, or clear the cache in front of the server";
            Finish(kContentMismatch, std::move(text));
            return;
        }
        Finish(kUnreachable, "gave up after " + count + "; the last: " + lastText);
    }
    void Finish(int code, std::string message) {
        done_ = true;
        exitCode_ = code;
        message_ = std::move(message);
    }
    void ClearProgress() {
        if (drawn_) std::cerr << "\r\x1b[K" << std::flush;
        drawn_ = false;
    }
    void Say(const std::string& text) {
        ClearProgress();
        std::cerr << "corvane update: " << text << '\n';
    }

    const UpdateOptions& options_;
    UpdateManager* manager_ = nullptr;
    bool finishingApply_ = false;
    bool repairing_ = false;
    bool applying_ = false;
    bool giveUp_ = false;
    bool transferring_ = false;
    int failedRounds_ = 0;
    bool done_ = false;
    int exitCode_ = kFailed;
    std::string message_;
    bool isTty_ = isatty(STDERR_FILENO) != 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// Why `url` is refused as a content address.
std::string AddressProblem(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0)
        return "the address \"" + url + "\" has no scheme: give the content server as https://HOST/PATH";
    const std::string rest = url.substr(scheme + 3);
    if (rest.empty() || rest.find_first_of("/?#:") == 0)
        return "the address \"" + url + "\" has no host: give the content server as https://HOST/PATH";
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
        return "the address \"" + url + "\" is neither https:// nor http://";
    return "the address \"" + url +
           "\" is plain http:// off loopback: content must come over https:// (plain http:// only to a loopback "
           "address, or with \"update.allowInsecureContent\": true in the --settings file, for development)";
}

// Where the installed package is: a zip is read as the phone reads its package, a folder as a
// desktop player's data folder; without one the package holds no content.
bool SetPackage(const UpdateOptions& o, const std::string& dataDir, engine::PlatformProfile& profile) {
    if (o.package.empty()) {
        profile.platform = engine::RuntimePlatform::LinuxPlayer;
        profile.packagePath = (std::filesystem::path(dataDir) / "no-package").string();
        return true;
    }
    std::error_code ec;
    if (!std::filesystem::exists(o.package, ec)) {
        std::cerr << "corvane update: the package \"" << o.package << "\" does not exist\n";
        return false;
    }
    profile.packagePath = std::filesystem::absolute(o.package).string();
    const bool folder = std::filesystem::is_directory(o.package, ec);
    profile.platform = folder ? engine::RuntimePlatform::LinuxPlayer : engine::RuntimePlatform::Android;
    if (!folder) {
        // A damaged zip would read as a package without content, and the update would then
        // download everything again: refuse it instead.
        try {
            engine::zip::ZipReader zip(profile.packagePath);
        } catch (const std::exception& e) {
            std::cerr << "corvane update: the package \"" << o.package << "\" cannot be read: " << e.what()
                      << " (give the installed package's zip, or a player folder)\n";
            return false;
        }
    }
    return true;
}

// "transfer: 64.00 MiB in 1.234 s (51.8 MiB/s), 300 frames, frame cost median 40 us, p99 200 us".
void PrintStats(const UpdateRun& run, const UpdateManager& manager) {
    std::vector<double> costs = run.frameCosts;
    if (costs.empty()) {
        std::cout << "transfer: none" << std::endl;
        return;
    }
    std::sort(costs.begin(), costs.end());
    const double seconds = std::chrono::duration<double>(run.transferEnd - run.transferStart).count();
    const double mib = static_cast<double>(manager.bytesTransferred()) / (1024.0 * 1024.0);
    auto at = [&](double q) {
        return costs[std::min(costs.size() - 1, static_cast<size_t>(q * static_cast<double>(costs.size())))] * 1e6;
    };
    char text[256];
    std::snprintf(text, sizeof text,
                  "transfer: %.2f MiB in %.3f s (%.1f MiB/s), %zu frames, frame cost median %.0f us, p99 %.0f us", mib,
                  seconds, seconds > 0 ? mib / seconds : 0.0, costs.size(), at(0.5), at(0.99));
    std::cout << text << std::endl;
    // Pieces per frame over the whole run up to the transfer's end: the frames that fetch the
    // list and plan count too, as a player waits through them.
    const int pieces = manager.piecesWritten();
    std::snprintf(text, sizeof text, "pieces: %d in %d frames (%.2f per frame)", pieces, run.framesToTransferEnd,
                  run.framesToTransferEnd > 0 ? static_cast<double>(pieces) / run.framesToTransferEnd : 0.0);
    std::cout << text << std::endl;
}

void PrintEngineLog(const std::string& text, const std::string&, engine::LogType type, bool verbose) {
    if (type == engine::LogType::Log || (type == engine::LogType::Warning && !verbose)) return;
    std::cerr << "corvane update: [" << engine::LogTypeName(type) << "] " << text << '\n';
}

// Runs frames until the run is done: paced to `fps`, or back to back while there is work and
// asleep while only network answers are awaited.
void RunFrames(engine::Engine& eng, engine::ManualClock* manual, UpdateManager& manager, UpdateRun& run, int fps) {
    engine::web::WebBackend& web = eng.web();
    const double interval = 1.0 / (fps > 0 ? fps : 60);
    while (!run.done()) {
        // Ctrl-C stops the running phase at its next check point, which ends the run.
        if (g_interrupted) manager.SetControlFlag(ControlFlag::Quit);
        const uint64_t seen = web.postedCount();
        const double start = eng.clock().Now();
        const bool measured = run.transferring();
        const auto stepStart = std::chrono::steady_clock::now();
        ++run.frames;
        eng.Step();
        if (measured)
            run.frameCosts.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - stepStart).count());
        run.ShowProgress();
        if (manual) {
            manual->Advance(interval);
            if (web.inFlightCount() > 0)
                web.WaitForPostAfter(seen, std::chrono::milliseconds(200));
            else if (manager.retryDueAt() > eng.time().realtimeSinceStartup())
                // Waiting to repeat a failed request: let the wait pass in real time too, so a
                // failing server is not asked again at once.
                std::this_thread::sleep_for(std::chrono::duration<double>(interval));
        } else {
            eng.clock().SleepUntil(start + interval);
        }
    }
}

}  // namespace

void AddUpdateCommand(CLI::App& app, UpdateOptions& o) {
    auto* cmd = app.add_subcommand("update", "Bring the content overlay up to date with a content server");
    cmd->add_option("--url", o.url, "The content server's base address (it serves _list and the files)")->required();
    cmd->add_option("--data-dir", o.dataDir, "The persistent data directory (holds download/ and update/)")->required();
    cmd->add_option("--package", o.package, "The installed package: a zip as on the phone, or a player folder");
    cmd->add_option("--settings", o.settingsFile, "The host settings file, as for run (net.* limits, update.*)");
    cmd->add_flag("--strict", o.strict, "Hash every overlay, staged and copied file instead of trusting _list");
    cmd->add_option("--concurrency", o.concurrency, "Ranged requests in flight (default 4)")->check(CLI::Range(1, 64));
    cmd->add_flag("--verbose", o.verbose, "Print each update event's name on stdout, and request warnings");
    cmd->add_option("--fps", o.fps, "Frames per second (default 0: as fast as answers arrive)")
        ->check(CLI::Range(0, 1000));
    cmd->add_flag("--stats", o.stats, "Print the transfer's throughput and the main thread's cost per frame");
    cmd->add_flag("--download-only", o.downloadOnly, "Stage the changed files and stop; the next run applies them");
    cmd->add_option("--give-up", o.giveUp, "Stop after N rounds of 101 failed requests (default 1)")
        ->check(CLI::Range(1, 1000000));
}

int RunUpdate(const UpdateOptions& o) {
    engine::web::NetSettings net;
    std::vector<std::string> publicKeys;
    try {
        config::HostSettings settings;
        if (!o.settingsFile.empty()) settings = config::HostSettings::Load(o.settingsFile);
        net = ReadNetSettings(settings);
        const HotUpdateSettings update = HotUpdateSettings::Read(settings);
        publicKeys = update.publicKeys;
        if (!HotUpdateSettings::IsAcceptedAddress(o.url, update.allowInsecureContent)) {
            std::cerr << "corvane update: " << AddressProblem(o.url) << "\n";
            return kUsage;
        }
    } catch (const std::exception& e) {
        std::cerr << "corvane update: " << e.what() << "\n";
        return kUsage;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec || !std::filesystem::is_directory(o.dataDir)) {
        std::cerr << "corvane update: cannot create the data directory \"" << o.dataDir << "\": " << ec.message()
                  << "\n";
        return kUsage;
    }
    const std::string dataDir = std::filesystem::absolute(o.dataDir).string();
    engine::EngineOptions options;
    options.profile.persistentDataPath = dataDir;
    if (!SetPackage(o, dataDir, options.profile)) return kUsage;
    std::shared_ptr<engine::ManualClock> manual;
    if (o.fps == 0) options.clock = manual = std::make_shared<engine::ManualClock>();
    // Frames do not wait for every request in flight (the lockstep of --fast runs): a frame
    // begins as soon as any answer is in, so a freed request slot is filled at once.
    options.lockstep = false;

    // A file-size limit must fail the write ("write error"), not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    g_interrupted = false;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    UpdateRun run(o);
    try {
        engine::Engine eng(options);
        eng.SetNetSettings(net);
        eng.log().messageReceived.AddListener(
            [verbose = o.verbose](const std::string& text, const std::string& stack, engine::LogType type) {
                PrintEngineLog(text, stack, type, verbose);
            });
        auto fileSystem = std::make_shared<KarvoSDK::MyFileSystem>(eng.application(), eng.log());
        auto holder = engine::SceneObject::Create("UpdateManager");
        auto manager = UpdateManager::Create(*holder, fileSystem, std::make_shared<KarvoSDK::MyHttp>(), &run);
        KarvoSDK::SignedReleaseVerifier::AddTo(*manager, publicKeys);
        if (publicKeys.empty())
            std::cerr << "corvane update: warning: " << KarvoSDK::SignedReleaseVerifier::kUnsignedWarning << "\n";
        run.Begin(*manager);
        RunFrames(eng, manual.get(), *manager, run, o.fps);
        run.ShowProgress(true);
        std::cerr << '\n';
        if (o.stats) PrintStats(run, *manager);
    } catch (const std::exception& e) {
        std::cerr << "corvane update: " << e.what() << "\n";
        return kFailed;
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // The address is named once: failures that name a request already carry it.
    if (run.exitCode() == kUpToDate || run.message().find(o.url) != std::string::npos)
        std::cerr << "corvane update: " << run.message() << "\n";
    else
        std::cerr << "corvane update: " << run.message() << " (" << o.url << ")\n";
    return run.exitCode();
}

}  // namespace corvane::tools
