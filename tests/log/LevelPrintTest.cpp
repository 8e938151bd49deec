/*
 * Checks a static front end that holds messages back below a threshold and passes the others on.
 * Debug messages reach the engine log as plain text, while the three higher levels become stamped
 * lines in the visual log, the file and the engine log. The threshold is shared static state, so a
 * test that changes it relies on the fixture to restore it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "log/LevelPrint.h"
#include "log/LogSystem.h"
#include "tests/log/LogFixture.h"

using com::Log::plugin::LogSystem;
using engine::LogType;
using testing_support::EngineLine;
using testing_support::LogTest;

TEST_F(LogTest, LevelPrintPassesMessagesAtOrAboveItsThreshold) {
    // Which of DebugMsg, InfoMsg, WarningMsg, ErrorMsg pass at each threshold.
    struct Case {
        PrintLevel level;
        std::vector<bool> passes;
    };
    std::vector<Case> cases = {
        {PrintLevel::Debug, {true, true, true, true}},     {PrintLevel::Info, {false, true, true, true}},
        {PrintLevel::Warning, {false, false, true, true}}, {PrintLevel::Error, {false, false, false, true}},
        {PrintLevel::NoLog, {false, false, false, false}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].level));
        LevelPrint::level = cases[i].level;
        std::vector<bool> passed;
        auto run = [&](void (*op)(const engine::text::FormatArg&)) {
            // The log keeps growing from one threshold to the next, so a pass shows as growth, not
            // as a fixed count.
            size_t before = engineLog.size();
            // A new second gives each line its own stamp, so the repeat filter cannot be mistaken
            // for the threshold.
            clock->Advance(1);
            op("m");
            passed.push_back(engineLog.size() > before);
        };
        // Same order as the table's columns, since results are matched by position.
        run(&LevelPrint::DebugMsg);
        run(&LevelPrint::InfoMsg);
        run(&LevelPrint::WarningMsg);
        run(&LevelPrint::ErrorMsg);
        EXPECT_EQ(passed, cases[i].passes);
    }
}

TEST_F(LogTest, LevelPrintWritesUntaggedUnformattedLinesAndDebugOnlyToTheEngineLog) {
    LevelPrint::DebugMsg("debug {0}");
    EXPECT_EQ(engineLog, (std::vector<EngineLine>{{LogType::Log, "debug {0}"}}));
    EXPECT_TRUE(LogSystem::StrLogInfo.empty());
    EXPECT_TRUE(FileLines().empty());

    LevelPrint::InfoMsg("info {0}");
    // One millisecond turns 0000 into 0010, as the last digit counts tenths.
    clock->Advance(0.001);
    LevelPrint::WarningMsg(42);  // the text form of a number
    clock->Advance(0.001);
    LevelPrint::ErrorMsg(std::string("error"));
    std::vector<std::string> expected{std::string(kStamp) + "[Info]:info {0}", "[2024-05-01 12:00:00:0010][Warn]:42",
                                      "[2024-05-01 12:00:00:0020][Error]:error"};
    EXPECT_EQ(VisualLines(), expected);
    EXPECT_EQ(FileLines(), expected);
    EXPECT_EQ(engineLog.back(), (EngineLine{LogType::Error, expected[2]}));
    EXPECT_EQ(LogSystem::ModelName(), std::vector<std::string>{"All"});
}

TEST_F(LogTest, LevelPrintRejectsAMissingMessageEvenWhenSilenced) {
    EXPECT_THROW(LevelPrint::InfoMsg(nullptr), std::invalid_argument);
    // Even at NoLog the call throws, so the argument is checked before the threshold.
    LevelPrint::level = PrintLevel::NoLog;
    EXPECT_THROW(LevelPrint::ErrorMsg(engine::text::FormatArg()), std::invalid_argument);
    EXPECT_TRUE(engineLog.empty());
}

TEST_F(LogTest, LevelPrintHeadIsTheLocalTimeToTheMillisecond) {
    // 45.6 ms is cut to 045, not rounded to 046.
    clock->Advance(3.0456);
    EXPECT_EQ(LevelPrint::GetHead(), "[2024-05-01 12:00:03 045] ");
    EXPECT_STREQ(LevelPrint::LogTag, "Game");
}
