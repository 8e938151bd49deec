#pragma once
// The local stand-in behind the publisher platform. The compliance check answers with the
// next code of a scripted sequence (500, "passed", once it is used up) a few frames after it
// starts, on the main thread or on a worker thread. Analytics calls and logouts are kept in
// memory and appended as JSON lines to a file (by default "publisher-analytics.jsonl" in the
// persistent data directory). The client token is never written anywhere.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/publisher/CoreOptions.h"
#include "platform/publisher/ModuleOptions.h"

namespace engine::publisher {

struct PublisherSimulationConfig {
    std::vector<int> complianceCodes;  // answers of successive checks; then 500
    int complianceFrames = 2;          // frames from Startup to the answer (at least 1)
    bool complianceOnWorker = false;   // answer on a worker thread instead of the main thread
    std::string analyticsFile;         // empty: <persistent data>/publisher-analytics.jsonl
};

class PublisherSimulation : public std::enable_shared_from_this<PublisherSimulation> {
public:
    static constexpr const char* kDefaultAnalyticsFile = "publisher-analytics.jsonl";

    explicit PublisherSimulation(PublisherSimulationConfig config = {});
    ~PublisherSimulation();

    // The simulation of the current engine (each engine has its own): the one installed on it,
    // else a default one made now. Install(null) drops it; the next use makes a default one.
    static std::shared_ptr<PublisherSimulation> Current();
    static void Install(std::shared_ptr<PublisherSimulation> sim);

    // Scripting and inspection.
    void QueueComplianceCode(int code) { codes_.push_back(code); }
    void WaitForWorkers();
    int initCount() const { return initCount_; }
    const std::optional<CoreOptions>& coreOptions() const { return core_; }
    const std::vector<std::shared_ptr<ModuleOptions>>& modules() const { return modules_; }
    const std::vector<std::string>& complianceStarts() const { return starts_; }
    int complianceExits() const { return exits_; }
    int logouts() const;
    // Every analytics call and logout, as written to the file.
    std::vector<nlohmann::json> records() const;
    std::string analyticsPath() const;
    // The properties texts of analytics calls exactly as they were passed, in order.
    std::vector<std::string> propertiesTexts() const;

    // The platform's side, called by the contract classes.
    void Init(const CoreOptions& core, std::vector<std::shared_ptr<ModuleOptions>> modules);
    void RegisterComplianceCallback(std::function<void(int, const std::string&)> callback);
    void StartCompliance(const std::string& userIdentifier);
    void ExitCompliance();
    void SetUser(const std::string& userId, const std::string& propertiesJson);
    void LogEvent(const std::string& name, const std::string& propertiesJson);
    void ClearUser();
    void Logout();

    static std::string MessageFor(int code);

private:
    void Record(nlohmann::json record);
    void AnswerWhenDue(int64_t due, int code);

    PublisherSimulationConfig config_;
    std::deque<int> codes_;
    std::optional<CoreOptions> core_;
    std::vector<std::shared_ptr<ModuleOptions>> modules_;
    bool complianceModule_ = false;
    int initCount_ = 0;
    std::function<void(int, const std::string&)> callback_;
    std::vector<std::string> starts_;
    int exits_ = 0;

    mutable std::mutex mutex_;  // records_ and workers_ may be touched from worker threads
    std::vector<nlohmann::json> records_;
    std::vector<std::string> propertiesTexts_;
    std::vector<std::thread> workers_;
};

}  // namespace engine::publisher
