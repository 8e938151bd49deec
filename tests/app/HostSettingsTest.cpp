/*
 * Checks how HostSettings looks up dotted keys and how loading reports bad files.
 */
#include <gtest/gtest.h>

#include "app/HostSettings.h"
#include "tests/support/TempDir.h"

using corvane::HostSettings;

TEST(HostSettings, DottedKeysDefaultsAndWrongKinds) {
    HostSettings s(nlohmann::json::parse(R"({"net": {"timeSources": ["a", "b"], "port": 8080}, "name": "x"})"));
    EXPECT_EQ(s.Get<int>("net.port", 0), 8080);
    EXPECT_EQ(s.Get<std::vector<std::string>>("net.timeSources", {}).size(), 2u);
    EXPECT_EQ(s.GetString("name"), "x");
    EXPECT_EQ(s.GetString("net.missing", "fallback"), "fallback");
    EXPECT_EQ(s.GetString("name.deeper", "fallback"), "fallback");  // a text has no members
    // The path runs into a number, which has no members, so the answer is false rather than an
    // exception.
    EXPECT_FALSE(s.Has("net.port.x"));
    // A default covers a missing key, not a value of the wrong kind.
    EXPECT_THROW(s.GetString("net.port"), std::runtime_error);
}

TEST(HostSettings, LoadNamesTheFileOnEveryFault) {
    testing_support::TempDir dir;
    auto ok = HostSettings::Load(dir.Write("ok.json", R"({"version": "2.0"})"));
    EXPECT_EQ(ok.GetString("version"), "2.0");
    // The first two are not complete JSON; the last two parse, but their root is not an object.
    for (const char* content : {"", "{", "[]", "42"}) {
        const std::string path = dir.Write("bad.json", content);
        try {
            HostSettings::Load(path);
            // ADD_FAILURE does not stop the test, so the remaining contents are still tried.
            ADD_FAILURE() << "accepted: " << content;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(HostSettings::Load(dir / "missing.json"), std::runtime_error);
}
