/*
 * Stands in for the publisher platform inside the process: it answers compliance checks with
 * configured codes and records analytics calls. Init must come before StartCompliance, which picks
 * a code and hands it to AnswerWhenDue; that waits on the main-thread queue and then calls the
 * registered callback there or on a worker thread. User, event and logout calls end in Record,
 * which keeps them in memory and appends them to a file. `mutex_` guards the records, the raw
 * property texts and the worker list.
 */
#include "platform/publisher/PublisherSimulation.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineServices.h"
#include "platform/publisher/ComplianceCode.h"

namespace engine::publisher {

namespace {

// The current engine's simulation (each engine of a process has its own).
struct InstalledPublisherSimulation {
    std::shared_ptr<PublisherSimulation> sim;
};
std::shared_ptr<PublisherSimulation>& Installed() {
    return EngineServices::OfCurrent().Get<InstalledPublisherSimulation>().sim;
}

// Properties arrive as JSON text; a text that is not JSON is kept as it came.
nlohmann::json Properties(const std::string& text) {
    // Empty text becomes {}, and {"a":1} becomes an object. Parsing runs with exceptions off, so
    // bad text such as abc comes back as discarded and is kept as a JSON string.
    if (text.empty()) return nlohmann::json::object();
    auto j = nlohmann::json::parse(text, nullptr, false);
    return j.is_discarded() ? nlohmann::json(text) : j;
}

}  // namespace

PublisherSimulation::PublisherSimulation(PublisherSimulationConfig config) : config_(std::move(config)) {
    // The codes form a queue: each successful start takes one from the front.
    codes_.assign(config_.complianceCodes.begin(), config_.complianceCodes.end());
}

// Destroying a std::thread that is still joinable ends the process, so the workers are joined
// first.
PublisherSimulation::~PublisherSimulation() { WaitForWorkers(); }

std::shared_ptr<PublisherSimulation> PublisherSimulation::Current() {
    auto& sim = Installed();
    if (!sim) sim = std::make_shared<PublisherSimulation>();
    return sim;
}

// Installing null clears the slot, and the next Current() fills it with a default simulation.
void PublisherSimulation::Install(std::shared_ptr<PublisherSimulation> sim) { Installed() = std::move(sim); }

void PublisherSimulation::WaitForWorkers() {
    for (;;) {
        std::vector<std::thread> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The threads are taken out under the lock but joined without it, because a callback
            // that logs an event needs the same mutex. The loop repeats until the list is empty,
            // since more workers may be added during the joins.
            batch.swap(workers_);
        }
        if (batch.empty()) return;
        for (auto& t : batch) t.join();
    }
}

int PublisherSimulation::logouts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // "kind" is read without a check, so every record passed to Record must have it.
    return static_cast<int>(
        std::count_if(records_.begin(), records_.end(), [](const nlohmann::json& r) { return r["kind"] == "logout"; }));
}

std::vector<nlohmann::json> PublisherSimulation::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> PublisherSimulation::propertiesTexts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return propertiesTexts_;
}

// The configured file wins, then the default name in the engine's persistent data folder. With no
// engine or no such folder, the bare name is used, relative to the working directory.
std::string PublisherSimulation::analyticsPath() const {
    if (!config_.analyticsFile.empty()) return config_.analyticsFile;
    Engine* e = Engine::TryCurrent();
    const std::string dir = e ? e->application().persistentDataPath() : std::string();
    return dir.empty() ? std::string(kDefaultAnalyticsFile) : dir + "/" + kDefaultAnalyticsFile;
}

std::string PublisherSimulation::MessageFor(int code) {
    switch (code) {
        case ComplianceCode::kPassed:
            return "the player may play";
        case ComplianceCode::kLoggedOut:
            return "the player logged out";
        case ComplianceCode::kSwitchAccount:
            return "the player asked to switch account";
        case ComplianceCode::kPeriodRestrict:
            return "outside the hours a minor may play";
        case ComplianceCode::kDurationLimit:
            return "a minor's play time is used up";
        case ComplianceCode::kAgeLimit:
            return "the player is below the game's age range";
        case ComplianceCode::kInvalidClient:
            return "the check could not run";
        case ComplianceCode::kRealNameStop:
            return "the player closed real-name verification";
        default:
            return "compliance result " + std::to_string(code);
    }
}

// A second Init replaces the options and modules and adds another record.
void PublisherSimulation::Init(const CoreOptions& core, std::vector<std::shared_ptr<ModuleOptions>> modules) {
    ++initCount_;
    core_ = core;
    modules_ = std::move(modules);
    // The module is recognised by its name, not its type; null entries are skipped.
    complianceModule_ = std::any_of(modules_.begin(), modules_.end(),
                                    [](const auto& m) { return m && m->ModuleName() == "compliance"; });
    // The record names the client and the channel, never the token.
    Record({{"kind", "init"},
            {"clientId", core.clientId},
            {"channel", core.channel},
            {"gameVersion", core.gameVersion},
            {"hasClientToken", !core.clientToken.empty()}});
}

void PublisherSimulation::RegisterComplianceCallback(std::function<void(int, const std::string&)> callback) {
    callback_ = std::move(callback);
}

// Both checks come before any change, so a start that throws uses up no code and is not listed in
// `starts_`.
void PublisherSimulation::StartCompliance(const std::string& userIdentifier) {
    if (!core_) throw std::logic_error("publisher platform: compliance check started before Init");
    if (!complianceModule_)
        throw std::logic_error("publisher platform: compliance check started without the compliance module");
    starts_.push_back(userIdentifier);
    // Once the configured codes run out, further checks pass.
    int code = ComplianceCode::kPassed;
    if (!codes_.empty()) {
        code = codes_.front();
        codes_.pop_front();
    }
    // The answer comes at least one frame later, so the callback does not run inside this call. At
    // frame 120 with `complianceFrames` 0, the check is due at frame 121.
    AnswerWhenDue(Engine::Current().time().frameCount() + std::max(config_.complianceFrames, 1), code);
}

// Waits on the main thread's integration step until the frame is due, then answers.
void PublisherSimulation::AnswerWhenDue(int64_t due, int code) {
    // The queued task must not keep the simulation alive; if it is gone by then, the answer is
    // dropped. This needs the simulation to be owned by a shared_ptr, as a weak pointer from any
    // other object locks to null.
    std::weak_ptr<PublisherSimulation> self = weak_from_this();
    Engine::Current().mainThread().Post([self, due, code] {
        auto s = self.lock();
        if (!s) return;
        if (Engine::Current().time().frameCount() < due) return s->AnswerWhenDue(due, code);
        // Read when the answer is due, so a callback registered after the start still gets it. The
        // copy keeps the function alive if it registers another one while running.
        auto callback = s->callback_;
        if (!callback) return;
        const std::string message = MessageFor(code);
        if (!s->config_.complianceOnWorker) return callback(code, message);
        // A work of the main-thread queue, so a lockstep frame waits for the callback.
        auto work = Engine::Current().mainThread().BeginWork("publisher compliance callback");
        std::lock_guard<std::mutex> lock(s->mutex_);
        // The worker holds its own copies and no pointer to the simulation. The thread stays in
        // the list until WaitForWorkers joins it.
        s->workers_.emplace_back([callback, code, message, work = std::move(work)]() mutable {
            MainThreadQueue::Work::Scope scope(work);
            callback(code, message);
            // Finished after the callback returns, so the work covers the whole call.
            work.Finish();
        });
    });
}

// Just counts the call; an answer already on its way still reaches the callback.
void PublisherSimulation::ExitCompliance() { ++exits_; }

void PublisherSimulation::SetUser(const std::string& userId, const std::string& propertiesJson) {
    {
        // This lock must end before Record, which takes the same non-recursive mutex. The text is
        // kept exactly as it arrived, while the record holds the parsed form.
        std::lock_guard<std::mutex> lock(mutex_);
        propertiesTexts_.push_back(propertiesJson);
    }
    Record({{"kind", "set_user"}, {"user", userId}, {"properties", Properties(propertiesJson)}});
}

void PublisherSimulation::LogEvent(const std::string& name, const std::string& propertiesJson) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        propertiesTexts_.push_back(propertiesJson);
    }
    Record({{"kind", "event"}, {"name", name}, {"properties", Properties(propertiesJson)}});
}

void PublisherSimulation::ClearUser() { Record({{"kind", "clear_user"}}); }

void PublisherSimulation::Logout() { Record({{"kind", "logout"}}); }

// The record is kept in memory first, so a file that cannot be written does not lose it for
// records() and logouts().
void PublisherSimulation::Record(nlohmann::json record) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Seconds since the epoch with millisecond steps: 1500 ms is stored as 1.5.
    record["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 1000.0;
    const std::string path = analyticsPath();
    // Held through the file write, so lines from different threads do not mix and follow the order
    // of `records_`.
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(record);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure here does not throw; it shows up as a failed open below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // dump() without an indent escapes line breaks inside strings, so each record takes exactly
    // one line.
    if (out) out << record.dump() << '\n';
    if (!out)
        if (Engine* e = Engine::TryCurrent())
            e->log().Warning("publisher platform: cannot append to the analytics file \"" + path + "\"");
}

}  // namespace engine::publisher
