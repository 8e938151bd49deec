/*
 * Follows a log call from its entry point to the three outputs: the visual log held in memory, the
 * log file and the engine log. A call stores its module name, formats the text if it has
 * arguments, adds stamp, tag and level, and hands the finished line to the output hook. The
 * standard hook drops repeats and applies the flags and switches. All of this is static state, and
 * time moves only when a test advances the manual clock, so stamps and file names can be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "log/LogSystem.h"
#include "platform/engine/text/FormatError.h"
#include "platform/engine/text/Utf16.h"
#include "tests/log/LogFixture.h"

using com::Log::plugin::Log_Flag;
using com::Log::plugin::Log_Type;
using com::Log::plugin::LogSystem;
using engine::LogType;
using testing_support::EngineLine;
using testing_support::LogTest;

namespace {

// Takes the seconds and the four fraction digits, such as "00:0010" for one millisecond. It covers
// the first minute after the start; a later time has to be written out in full.
std::string Stamp(const std::string& clockText) { return "[2024-05-01 12:00:" + clockText + "]"; }

}  // namespace

TEST_F(LogTest, EveryEntryPointWritesTimeTagAndLevelWordToAllThreeOutputs) {
    struct Case {
        std::function<void()> call;
        std::string line;
        EngineLine engineLine;
    };
    const std::string s = kStamp;
    // The clock stands still through the whole table, so every line has the same stamp and must
    // differ in tag, level or text to get past the repeat filter. Debug and Assert have no engine
    // type of their own here and arrive as plain Log.
    std::vector<Case> cases = {
        {[] { LogSystem::Debug("d"); }, s + "[Debug]:d", {LogType::Log, s + "[Debug]:d"}},
        {[] { LogSystem::Info("i"); }, s + "[Info]:i", {LogType::Log, s + "[Info]:i"}},
        {[] { LogSystem::Warn("w"); }, s + "[Warn]:w", {LogType::Warning, s + "[Warn]:w"}},
        {[] { LogSystem::Error("e"); }, s + "[Error]:e", {LogType::Error, s + "[Error]:e"}},
        {[] { LogSystem::Assert(false, "a"); }, s + "[Assert]:a", {LogType::Log, s + "[Assert]:a"}},
        {[] { LogSystem::DebugT("ResMgr", "d"); }, s + "[ResMgr][Debug]:d", {LogType::Log, s + "[ResMgr][Debug]:d"}},
        {[] { LogSystem::InfoT("ResMgr", "i"); }, s + "[ResMgr][Info]:i", {LogType::Log, s + "[ResMgr][Info]:i"}},
        {[] { LogSystem::WarnT("ResMgr", "w"); }, s + "[ResMgr][Warn]:w", {LogType::Warning, s + "[ResMgr][Warn]:w"}},
        {[] { LogSystem::ErrorT("ResMgr", "e"); }, s + "[ResMgr][Error]:e", {LogType::Error, s + "[ResMgr][Error]:e"}},
        {[] { LogSystem::AssertT("ResMgr", false, "a"); },
         s + "[ResMgr][Assert]:a",
         {LogType::Log, s + "[ResMgr][Assert]:a"}},
        // An empty tag adds no brackets.
        {[] { LogSystem::InfoT("", "x"); }, s + "[Info]:x", {LogType::Log, s + "[Info]:x"}},
    };
    std::vector<std::string> lines;
    std::vector<EngineLine> engineLines;
    for (auto& c : cases) {
        c.call();
        lines.push_back(c.line);
        engineLines.push_back(c.engineLine);
    }
    // Comparing whole lists checks the order as well, and that no call wrote an extra line to one
    // of the outputs.
    EXPECT_EQ(VisualLines(), lines);
    EXPECT_EQ(FileLines(), lines);
    EXPECT_EQ(engineLog, engineLines);
}

TEST_F(LogTest, AnIdenticalLineWithinTheSameTenthOfAMillisecondIsDropped) {
    LogSystem::Info("tick");
    LogSystem::Info("tick");
    clock->Advance(0.00005);  // still the same 0.1 ms
    LogSystem::Info("tick");
    EXPECT_EQ(VisualLines(), std::vector<std::string>{Stamp("00:0000") + "[Info]:tick"});

    // The clock is now at 1.05 ms, which gives the stamp 0010. The stamp is part of the compared
    // line, so the same text counts as new.
    clock->Advance(0.001);
    LogSystem::Info("tick");
    LogSystem::Info("tock");  // a different text is never a repeat
    EXPECT_EQ(VisualLines(),
              (std::vector<std::string>{Stamp("00:0000") + "[Info]:tick", Stamp("00:0010") + "[Info]:tick",
                                        Stamp("00:0010") + "[Info]:tock"}));
    // The file and the engine log hold three lines as well, so a repeat is dropped before the
    // outputs part.
    EXPECT_EQ(FileLines().size(), 3u);
    EXPECT_EQ(engineLog.size(), 3u);
}

TEST_F(LogTest, TheTimeStampIsLocalTimeToATenthOfAMillisecondCutNotRounded) {
    // The fraction .23456 becomes 2345; rounding would give 2346. The 61 seconds also carry into
    // the minute.
    clock->Advance(61.23456);
    EXPECT_EQ(LogSystem::GetCurDateTime(), "[2024-05-01 12:01:01:2345]");
    // In this notation the sign counts westward, so -8 lies ahead of UTC and 12:01 becomes 20:01.
    // The zone is looked up at each call rather than kept from the first. The fixture's destructor
    // restores the old setting.
    setenv("TZ", "CST-8", 1);  // UTC+8, no time zone database needed
    tzset();
    EXPECT_EQ(LogSystem::GetCurDateTime(), "[2024-05-01 20:01:01:2345]");
}

TEST_F(LogTest, OnlyCallsWithArgumentsFormatTheirText) {
    LogSystem::Info("a {0}");
    clock->Advance(0.001);
    LogSystem::Info("a {0}", 5);
    clock->Advance(0.001);
    LogSystem::Info("b {0}", LogSystem::Args());  // an empty list formats nothing
    clock->Advance(0.001);
    std::runtime_error ex("boom");
    // Formatting would fail on {0}, which has no value, and would shorten the doubled brace. The
    // text stays as written.
    LogSystem::Error("c {0} {{", ex);  // the exception forms without arguments never format
    clock->Advance(0.001);
    // The exception comes before the arguments and is not numbered among them: {0} is "3" and
    // {1:F1} is 4.25. That value is an exact tie in binary, and it goes up to 4.3, where printf
    // would usually print 4.2.
    LogSystem::ErrorT("Net", "{0} of {1:F1}", ex, "3", 4.25);
    clock->Advance(0.001);
    // A vector is taken as the argument list itself, not as one argument, so {1}{0} gives "x7".
    std::vector<engine::text::FormatArg> list{7, "x"};
    LogSystem::WarnT("Net", "{1}{0}", list);

    auto lines = VisualLines();
    // Six calls make eight lines, because each of the two exceptions adds a line of its own after
    // its message. That is why the last message is at index 7.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], Stamp("00:0000") + "[Info]:a {0}");
    EXPECT_EQ(lines[1], Stamp("00:0010") + "[Info]:a 5");
    EXPECT_EQ(lines[2], Stamp("00:0020") + "[Info]:b {0}");
    EXPECT_EQ(lines[3], Stamp("00:0030") + "[Error]:c {0} {{");
    EXPECT_EQ(lines[4], "std::runtime_error: boom");
    EXPECT_EQ(lines[5], Stamp("00:0040") + "[Net][Error]:3 of 4.3");
    EXPECT_EQ(lines[7], Stamp("00:0050") + "[Net][Warn]:x7");
}

TEST_F(LogTest, APlaceholderWithoutAnArgumentFailsTheCall) {
    EXPECT_THROW(LogSystem::Info("{0} and {1}", 1), engine::text::FormatError);
    // One argument fills {0} alone, and the exception does not count as another, so {2} has no
    // value.
    EXPECT_THROW(LogSystem::ErrorT("ResMgr", "{2}", std::runtime_error("x"), 1), engine::text::FormatError);
    // Formatting comes before any output, so a failed call leaves no half-written line behind.
    EXPECT_TRUE(VisualLines().empty());
    EXPECT_TRUE(engineLog.empty());
    // The module name was stored before the text was formatted.
    EXPECT_EQ(LogSystem::ModelName(), (std::vector<std::string>{"All", "ResMgr"}));
}

TEST_F(LogTest, AnErrorWithAnExceptionGoesToTheEngineLogAsTheExceptionAndToFileAndVisualLogBoth) {
    LogSystem::ErrorT("ResMgr", "load failed", std::out_of_range("index 7"));
    std::string line = std::string(kStamp) + "[ResMgr][Error]:load failed";
    // The exception follows its message as a second line without stamp or tag.
    std::vector<std::string> both{line, "std::out_of_range: index 7"};
    EXPECT_EQ(VisualLines(), both);
    EXPECT_EQ(FileLines(), both);
    // One entry, not two: the message "load failed" does not reach the engine log, which gets the
    // exception in its place.
    EXPECT_EQ(engineLog, (std::vector<EngineLine>{{LogType::Exception, "std::out_of_range: index 7"}}));
}

TEST_F(LogTest, WithTheReleaseFlagLinesReachOnlyTheFile) {
    // This set of flags leaves out the visual and engine logs, and an error gets no exemption from
    // that.
    LogSystem::flag = Log_Flag::Release;
    LogSystem::Info("to file");
    LogSystem::Error("also to file");
    EXPECT_EQ(FileLines(), (std::vector<std::string>{std::string(kStamp) + "[Info]:to file",
                                                     std::string(kStamp) + "[Error]:also to file"}));
    EXPECT_TRUE(LogSystem::StrLogInfo.empty());
    EXPECT_TRUE(engineLog.empty());
}

TEST_F(LogTest, SwitchesAndFlagsSelectTheOutputs) {
    struct Case {
        const char* name;
        std::function<void()> set;
        // The outputs expected to receive the one line that each case logs.
        bool visual, file, engineLog;
    };
    // Each case changes one thing from the starting state. The two ways to turn off an output,
    // such as FileLogFlag(false) and EnableFileLog(false), must have the same effect.
    std::vector<Case> cases = {
        {"no EnableLog", [] { LogSystem::flag = Log_Flag::Debug & ~Log_Flag::EnableLog; }, false, false, false},
        {"file switch off", [] { LogSystem::FileLogFlag(false); }, true, false, true},
        {"engine-log switch off", [] { LogSystem::ConsoleLogFlag(false); }, true, true, false},
        {"EnableFileLog(false)", [] { LogSystem::EnableFileLog(false); }, true, false, true},
        {"EnableConsoleLog(false)", [] { LogSystem::EnableConsoleLog(false); }, true, true, false},
        {"not IsEditor", [] { LogSystem::IsEditor = false; }, true, true, false},
        {"no VisualLog", [] { LogSystem::flag = Log_Flag::EnableLog | Log_Flag::FileLog | Log_Flag::ConsoleLog; },
         false, true, true},
    };
    // A copy, because Start destroys the engine that the profile is read from.
    engine::PlatformProfile profile = eng->application().profile();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Start also resets the log state, so it has to come before the case's own setting, which
        // it would otherwise undo.
        Start(profile);
        c.set();
        // Start puts a new clock at zero, so without this the runs would open files of the same
        // name. An existing file is appended to, and a line from an earlier run could then pass
        // for this one's.
        clock->Advance(1.0 + i);  // each run's own log file
        LogSystem::Info("x");
        EXPECT_EQ(!LogSystem::StrLogInfo.empty(), c.visual);
        EXPECT_EQ(!FileLines().empty(), c.file);
        EXPECT_EQ(!engineLog.empty(), c.engineLog);
        // LastMsg is what the repeat filter remembers. It stays empty when the line is stopped
        // before all outputs, as in the first case; one open output is enough to fill it.
        EXPECT_EQ(LogSystem::LastMsg.empty(), !c.visual && !c.file && !c.engineLog);
    }
}

TEST_F(LogTest, WithoutPrintLogOnlyErrorsReachTheEngineLog) {
    LogSystem::PrintLog = false;
    LogSystem::Info("i");
    LogSystem::Warn("w");
    LogSystem::Error("e");
    LogSystem::Error("x", std::runtime_error("boom"));
    // Errors bypass PrintLog on their way to the engine log, but not on their way to the visual
    // log or the file.
    EXPECT_EQ(engineLog, (std::vector<EngineLine>{{LogType::Error, std::string(kStamp) + "[Error]:e"},
                                                  {LogType::Exception, "std::runtime_error: boom"}}));
    EXPECT_TRUE(LogSystem::StrLogInfo.empty());
    EXPECT_TRUE(FileLines().empty());

    // The bypass still depends on IsEditor: with it off, the count stays at two.
    LogSystem::IsEditor = false;
    LogSystem::Error("e2");
    EXPECT_EQ(engineLog.size(), 2u);
}

TEST_F(LogTest, ModuleNamesAreKeptInFirstUseOrderWithoutDuplicatesOrEmptyNames) {
    EXPECT_EQ(LogSystem::ModelName(), std::vector<std::string>{"All"});
    LogSystem::ErrorT("ResMgr", "a");
    // Without a new stamp the second line would be dropped as a repeat, and the count of three
    // lines below would be two.
    clock->Advance(0.001);
    LogSystem::ErrorT("ResMgr", "a");
    EXPECT_EQ(LogSystem::ModelName(), (std::vector<std::string>{"All", "ResMgr"}));

    LogSystem::InfoT("", "no name");
    LogSystem::AssertT("Net", true, "holds");  // a passing assertion logs and stores nothing
    LogSystem::Assert(true, "holds too");
    EXPECT_EQ(LogSystem::ModelName(), (std::vector<std::string>{"All", "ResMgr"}));
    // Two from ResMgr and one without a name; the passing assertions add none.
    EXPECT_EQ(VisualLines().size(), 3u);

    LogSystem::AssertT("Net", false, "broken {0}", 1);
    LogSystem::DebugT("Audio", "d");
    // A name used again keeps its place and does not move to the end.
    LogSystem::WarnT("ResMgr", "w");
    EXPECT_EQ(LogSystem::ModelName(), (std::vector<std::string>{"All", "ResMgr", "Net", "Audio"}));
}

TEST_F(LogTest, TheVisualLogIsCutByExactlyMaxMinusMinCharactersOnceItIsLongerThanMax) {
    // One line that brings the visual log to exactly `total` characters (newline included).
    auto fill = [&](size_t total, const std::string& unit, size_t unitChars) {
        // Only the length of kStamp matters here. The real stamp shows a later second but is just
        // as wide.
        std::string prefix = std::string(kStamp) + "[Info]:";
        std::string text;
        // Counting starts at the prefix plus one for the newline: 26 + 7 + 1 = 34, so a total of
        // 8192 takes 8158 letters.
        for (size_t chars = prefix.size() + 1; chars < total; chars += unitChars) text += unit;
        clock->Advance(1);
        LogSystem::Info(text);
    };
    // Exactly at the limit nothing is cut; the next fill is one character over it.
    fill(8192, "a", 1);
    EXPECT_EQ(LogSystem::StrLogInfo.size(), 8192u);
    EXPECT_TRUE(engineLog.size() == 1 && engineLog[0].text != "Clear Visual Log.");

    LogSystem::StrLogInfo.clear();
    fill(8193, "a", 1);
    // The first 6144 characters go, stamp and level included. What stays is 2048 letters and the
    // newline.
    EXPECT_EQ(LogSystem::StrLogInfo, std::string(8193 - 6144 - 1, 'a') + "\n");  // the line's last 2049
    // The visual log is written (and trimmed) before the line goes to the engine log.
    ASSERT_GE(engineLog.size(), 2u);
    // The notice goes straight to the engine log and is not added to the visual log it reports on.
    EXPECT_EQ(engineLog[engineLog.size() - 2].text, "Clear Visual Log.");
    EXPECT_EQ(engineLog[engineLog.size() - 2].type, LogType::Log);

    // Without AutoClearVisualLog the visual log grows without bound.
    LogSystem::flag = Log_Flag::Debug & ~Log_Flag::AutoClearVisualLog;
    LogSystem::StrLogInfo.clear();
    fill(9000, "a", 1);
    EXPECT_EQ(LogSystem::StrLogInfo.size(), 9000u);
}

TEST_F(LogTest, VisualLogLengthsCountUtf16UnitsAndTheCutNeverSplitsACharacter) {
    std::string prefix = std::string(kStamp) + "[Info]:";
    // Chinese characters: 3 bytes, one unit each. 8193 units in all.
    std::string text;
    // The 33 characters of the prefix fall in the part that is cut, so the rest is Chinese text
    // and the newline.
    for (size_t units = prefix.size() + 1; units < 8193; ++units) text += "日";
    LogSystem::Info(text);
    EXPECT_EQ(engine::text::Utf16Length(LogSystem::StrLogInfo), 8193u - 6144u);
    // 2048 characters of 3 bytes and a newline make 6145 bytes for 2049 units. A cut counted in
    // bytes would leave another length.
    EXPECT_GT(LogSystem::StrLogInfo.size(), 2u * (8193u - 6144u));  // bytes: not what is counted
    EXPECT_EQ(LogSystem::StrLogInfo.substr(0, 3), "日");

    // A character outside the basic plane (2 units) straddling the cut stays whole.
    LogSystem::StrLogInfo = std::string(6143, 'b') + "😀" + std::string(2100, 'c');
    clock->Advance(1);
    LogSystem::Info("x");  // 8245 + 35 units: over the limit
    // The emoji takes units 6144 and 6145, so a cut after 6144 would split it. The cut moves back
    // to 6143 and the whole character, 4 bytes in UTF-8, comes first.
    EXPECT_EQ(LogSystem::StrLogInfo.substr(0, 4), "😀");
}

TEST_F(LogTest, TheLogFileIsNamedByTheFileTimeOfItsOpeningAndEveryLineIsFlushed) {
    // The clock moves before the first line, so the name shows that the file is opened by that
    // line and not at engine start.
    clock->Advance(2.5);
    LogSystem::Info("first");
    // A tick is 100 ns, so 2.5 seconds are 25,000,000 ticks.
    std::string expected = dir.str() + "/" + std::to_string(Origin().AddTicks(25'000'000).ToFileTimeUtc()) + "Log.txt";
    EXPECT_EQ(LogSystem::StrLogPath, expected);
    // A written-out number, because the line above uses the same conversion on the expected side
    // and could share its mistake. 18 digits and "Log.txt" make 25 characters.
    EXPECT_EQ(expected.substr(expected.size() - 25), "133590384025000000Log.txt");
    // Readable at once while the file stays open.
    EXPECT_EQ(dir.Read(expected), std::string(Stamp("02:5000")) + "[Info]:first\r\n");
    ASSERT_NE(LogSystem::streamWriter, nullptr);

    clock->Advance(10);
    LogSystem::Warn("second");
    EXPECT_EQ(FileLines().size(), 2u);
    EXPECT_EQ(LogSystem::StrLogPath, expected);  // one file for the run
}

TEST_F(LogTest, AnExistingLogFileIsAppendedTo) {
    // The clock has not moved, so the first line will open a file of exactly this name.
    std::string name = std::to_string(Origin().ToFileTimeUtc()) + "Log.txt";
    dir.Write(name, "earlier\r\n");
    LogSystem::Info("later");
    EXPECT_EQ(FileLines(), (std::vector<std::string>{"earlier", std::string(kStamp) + "[Info]:later"}));
}

TEST_F(LogTest, OnTheIPhonePlayerTheFileGoesToTheContainersDocumentsDirectory) {
    // Made beforehand, while the Library directory is left out: the path is worked out from its
    // text alone.
    std::filesystem::create_directories(dir.path() / "Container" / "Documents");
    engine::PlatformProfile p;
    p.platform = engine::RuntimePlatform::IPhonePlayer;
    // Taking 5 characters off "Container/Library" leaves "Container/Li", and the cut at the last
    // slash leaves "Container", to which "Documents" is added.
    p.persistentDataPath = dir.str() + "/Container/Library";  // "Library" less 5 characters, cut at "/"
    Start(p);
    LogSystem::Info("on the phone");
    EXPECT_EQ(LogSystem::StrLogPath,
              dir.str() + "/Container/Documents/" + std::to_string(Origin().ToFileTimeUtc()) + "Log.txt");
    EXPECT_EQ(FileLines(), std::vector<std::string>{std::string(kStamp) + "[Info]:on the phone"});
}

TEST_F(LogTest, AFileThatCannotBeOpenedLeavesLoggingWorkingWithoutAFile) {
    // A regular file where the directory should be: no file can be made there, even by root.
    engine::PlatformProfile p;
    // Write returns the path of the new file, which then stands in as the data directory.
    p.persistentDataPath = dir.Write("not-a-dir", "x");
    Start(p);
    LogSystem::Info("still logged");
    LogSystem::Error("and this");
    EXPECT_EQ(LogSystem::streamWriter, nullptr);
    EXPECT_EQ(VisualLines().size(), 2u);
    EXPECT_EQ(engineLog.size(), 2u);
    // The attempt is not repeated for later lines.
    std::filesystem::remove(p.persistentDataPath);
    // The directory is usable from here on, so a second attempt would succeed and leave a file in
    // it.
    std::filesystem::create_directories(p.persistentDataPath);
    clock->Advance(1);
    LogSystem::Info("later");
    EXPECT_EQ(LogSystem::streamWriter, nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(p.persistentDataPath));
}

TEST_F(LogTest, AReplacedOutputHookReceivesEveryFinishedLineInsteadOfTheStandardOutputs) {
    struct Seen {
        Log_Type type;
        std::string msg;
        std::string exception;
    };
    std::vector<Seen> seen;
    // The hook holds a reference to the local list, so it must not be called once this test has
    // ended.
    LogSystem::OnOutput = [&](Log_Type t, const std::string& msg, const std::exception* ex) {
        // The pointer is null for lines logged without an exception, hence the test before what().
        seen.push_back({t, msg, ex ? ex->what() : ""});
    };
    LogSystem::WarnT("Net", "slow");
    LogSystem::WarnT("Net", "slow");  // the repeat filter belongs to the standard output
    LogSystem::Error("bad", std::logic_error("why"));
    // Both identical warnings arrive, and the error with its exception makes one call, not two.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, Log_Type::LT_Warn);
    EXPECT_EQ(seen[0].msg, std::string(kStamp) + "[Net][Warn]:slow");
    // The hook gets the exception itself, so the text lacks the type name that the standard output
    // puts in front.
    EXPECT_EQ(seen[2].exception, "why");
    EXPECT_TRUE(LogSystem::StrLogInfo.empty());
    EXPECT_TRUE(engineLog.empty());

    LogSystem::OnOutput = nullptr;  // no hook: lines go nowhere
    LogSystem::Info("lost");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LogTest, CheckFlagNeedsEveryBitAskedFor) {
    LogSystem::flag = Log_Flag::Release;
    EXPECT_TRUE(LogSystem::CheckFlag(Log_Flag::EnableLog));
    EXPECT_TRUE(LogSystem::CheckFlag(Log_Flag::Release));
    // Release has the first bit but not the second, and a partial match is not enough.
    EXPECT_FALSE(LogSystem::CheckFlag(Log_Flag::EnableLog | Log_Flag::VisualLog));
    EXPECT_FALSE(LogSystem::CheckFlag(Log_Flag::Debug));
}
