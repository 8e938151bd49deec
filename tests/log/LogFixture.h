#pragma once
// The log system against a real engine on a manual clock, with its persistent data in a
// temporary folder, the wall clock fixed at 2024-05-01 12:00:00 UTC and the time zone UTC.
// Records what reaches the engine log; puts the log system and console back to their
// initial state around every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log/BaseLogSystem.h"
#include "log/IDebug.h"
#include "log/LevelPrint.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/Instant.h"
#include "tests/support/TempDir.h"

namespace testing_support {

struct EngineLine {
    engine::LogType type;
    std::string text;
    bool operator==(const EngineLine&) const = default;
};

inline void PrintTo(const EngineLine& l, std::ostream* os) { *os << engine::LogTypeName(l.type) << ": " << l.text; }

class LogTest : public ::testing::Test {
protected:
    static constexpr const char* kStamp = "[2024-05-01 12:00:00:0000]";

    LogTest() {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        engine::text::Instant::SetClockOrigin(Origin());
        ResetLogState();
        engine::PlatformProfile profile;
        profile.persistentDataPath = dir.str();
        Start(profile);
    }
    ~LogTest() override {
        ResetLogState();
        eng.reset();
        engine::text::Instant::ResetClockOrigin();
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static engine::text::Instant Origin() { return engine::text::Instant::FromUtc(2024, 5, 1, 12, 0, 0); }
    static void ResetLogState() {
        com::Log::plugin::log::BaseLogSystem::Reset();
        com::Log::plugin::IDebug::Reset();
        LevelPrint::level = PrintLevel::Debug;
    }

    // A fresh engine (and log state) with this device profile.
    void Start(const engine::PlatformProfile& profile) {
        eng.reset();
        ResetLogState();
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile = profile;
        eng = std::make_unique<engine::Engine>(o);
        engineLog.clear();
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                engineLog.push_back({type, text});
            });
    }

    // Lines of the visual log (without the newlines).
    static std::vector<std::string> VisualLines() {
        return Split(com::Log::plugin::log::BaseLogSystem::StrLogInfo, "\n");
    }
    // Lines of the log file, as written now (every line is flushed).
    std::vector<std::string> FileLines() const {
        const std::string& path = com::Log::plugin::log::BaseLogSystem::StrLogPath;
        if (path.empty()) return {};
        return Split(dir.Read(path), "\r\n");  // an absolute path reads as itself
    }

    static std::vector<std::string> Split(const std::string& text, const std::string& separator) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find(separator, start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + separator.size();
        }
        return lines;
    }

    TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::vector<EngineLine> engineLog;

private:
    std::optional<std::string> savedTz_;
};

}  // namespace testing_support
