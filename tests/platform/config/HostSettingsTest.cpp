/*
 * Checks typed lookups in a JSON settings object, the wording of their errors, the report of
 * unused keys and loading from disk. Reads have a side effect that the tests rely on: each key
 * asked for becomes known, and UnknownKeys lists what is in the JSON but was never requested. A
 * missing key yields the default, while a value of the wrong kind throws.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/config/HostSettings.h"
#include "tests/support/TempDir.h"

using corvane::config::HostSettings;
using testing::HasSubstr;

namespace {

// Only runtime_error is turned into text; another exception type escapes and fails the test. The
// "(no error)" result matches none of the expected messages, so a read that wrongly succeeds fails
// too.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(HostSettings, DottedKeysDefaultsAndWrongKinds) {
    HostSettings s(nlohmann::json::parse(R"({"net": {"timeSources": ["a", "b"], "port": 8080}, "name": "x"})"));
    EXPECT_EQ(s.Get<int>("net.port", 0), 8080);
    EXPECT_EQ(s.Get<std::vector<std::string>>("net.timeSources", {}).size(), 2u);
    EXPECT_EQ(s.GetString("name"), "x");
    EXPECT_EQ(s.GetString("net.missing", "fallback"), "fallback");
    EXPECT_EQ(s.GetString("name.deeper", "fallback"), "fallback");  // a text has no members
    EXPECT_FALSE(s.Has("net.port.x"));
    EXPECT_THROW(s.GetString("net.port"), std::runtime_error);
}

TEST(HostSettings, AWrongKindNamesTheKeyTheKindWantedAndTheKindFoundButNeverTheValue) {
    HostSettings s(nlohmann::json::parse(R"({"on": "yes", "n": 2.5, "big": 5000000000, "neg": -1,
        "list": ["a", 3], "secret": 1234567, "mode": "fast", "sub": 4})"),
                   "s.json");
    // The type of the default picks the kind wanted: false asks for a bool and 0 for an int. That
    // is why 5000000000 is refused here, being above 2147483647.
    struct Case {
        std::function<void()> read;
        std::string says;
    } cases[] = {
        {[&] { s.Get("on", false); }, R"(host settings (s.json): "on" must be true or false, not a text)"},
        {[&] { s.Get("n", 0); }, R"("n" must be a whole number, not a number with a fraction)"},
        {[&] { s.Get("big", 0); }, R"("big" must be a whole number from -2147483648 to 2147483647)"},
        {[&] { s.Get<unsigned>("neg", 0); }, R"("neg" must be a whole number from 0 to 4294967295)"},
        {[&] { s.Get<std::vector<std::string>>("list", {}); }, R"("list" must be a list of texts, not a list)"},
        {[&] { s.Get<std::string>("secret", ""); }, R"("secret" must be a text, not a whole number)"},
        {[&] {
             s.Choice("mode", 0, {{"slow", 1}, {"steady", 2}});
         },
         R"("mode" must be one of "slow", "steady")"},
        {[&] { s.Names("sub"); }, R"("sub" must be an object, not a whole number)"},
    };
    for (auto& c : cases) {
        const std::string error = ErrorOf(c.read);
        EXPECT_THAT(error, HasSubstr(c.says));
        // 1234567 is the value stored under "secret", and no message may repeat it.
        EXPECT_THAT(error, testing::Not(HasSubstr("1234567")));
    }
    // The same two entries read well as double and long long, so the refusals above depend on the
    // type requested and not on the entry.
    EXPECT_DOUBLE_EQ(s.Get("n", 0.0), 2.5);
    EXPECT_EQ(s.Get<long long>("big", 0), 5000000000LL);
}

TEST(HostSettings, UnknownKeysAreWhatNobodyAskedForWithTheNearestKnownKey) {
    HostSettings s(nlohmann::json::parse(R"({
        "platfrom": "linux",
        "update": {"useHotUpdates": true, "contentUrl": "https://cdn"},
        "net": {"timeSources": ["https://a"], "extra": {"deep": 1}},
        "ads": {"simulation": {"placements": {"7": {"fils": false, "fills": true}}}},
        "empty": {},
        "zzz": 1})"));
    // What the layers ask for, present or not.
    s.GetString("platform");
    s.Get("update.useHotUpdate", false);
    s.GetString("update.contentUrl");
    // Names yields "7", so the loop asks for "ads.simulation.placements.7.fills", and that full
    // key becomes the suggestion for the misspelt "fils" beside it.
    s.Get<std::vector<std::string>>("net.timeSources", {});  // a list counts as one value
    for (const auto& id : s.Names("ads.simulation.placements"))
        s.Get("ads.simulation.placements." + id + ".fills", true);
    std::vector<std::string> seen;
    for (const auto& u : s.UnknownKeys()) seen.push_back(u.key + " -> " + u.nearest);
    // Keys come out sorted and in full dotted form. An unread object is reported by its innermost
    // key, as in "net.extra.deep", or by its own name when it is empty; the text after the arrow
    // is blank when no known key is close.
    EXPECT_THAT(seen, testing::ElementsAre("ads.simulation.placements.7.fils -> ads.simulation.placements.7.fills",
                                           "empty -> ", "net.extra.deep -> ", "platfrom -> platform",
                                           "update.useHotUpdates -> update.useHotUpdate", "zzz -> "));
    EXPECT_TRUE(HostSettings().UnknownKeys().empty());
}

TEST(HostSettings, LoadNamesTheFileOnEveryFault) {
    testing_support::TempDir dir;
    auto ok = HostSettings::Load(dir.Write("ok.json", R"({"version": "2.0"})"));
    EXPECT_EQ(ok.GetString("version"), "2.0");
    EXPECT_EQ(ok.source(), dir / "ok.json");
    // The first two are not complete JSON; the last two parse but are not objects, and must be
    // refused as well.
    for (const char* content : {"", "{", "[]", "42"}) {
        const std::string path = dir.Write("bad.json", content);
        try {
            HostSettings::Load(path);
            ADD_FAILURE() << "accepted: " << content;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(HostSettings::Load(dir / "missing.json"), std::runtime_error);
}
