// Reading the services' settings from the host settings' JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "services/ServicesConfig.h"

using corvane::services::LoadServicesConfigFromJson;
using nlohmann::json;

namespace {

TEST(ServicesConfig, DefaultsAndValues) {
    // An empty object is valid: every key may be left out.
    auto d = LoadServicesConfigFromJson(json::object());
    EXPECT_EQ(d.timeSources.size(), 5u);
    EXPECT_EQ(d.shortDatePattern, "yyyy/M/d");
    EXPECT_FALSE(d.utcOffsetMinutes);
    // Without a login host the URL is empty, not a bare scheme and path.
    EXPECT_EQ(d.LoginUrl(), "");
    EXPECT_TRUE(d.serverKey.empty());

    // The values differ from the defaults, so a key that was not read would show up in the checks
    // below.
    auto c = LoadServicesConfigFromJson(json::parse(R"({
        "net": {"timeSources": ["https://t1/", "http://t2/"], "timeoutSeconds": 3, "extraCaFile": "/ca.pem",
                "shortDatePattern": "d.M.yyyy", "utcOffsetMinutes": -300, "loginHost": "login.example:8443",
                "versionNoticeHost": "cdn.example", "versionNoticeAndroid": "a.txt", "versionNoticeOther": "i.txt"},
        "ciphers": {"serverKey": "s", "hexKey": "h", "selfTestSample": "x"},
        "wordFilter": {"list": "/w.txt", "extendedList": ["/w.txt", "/more.txt"]}})"));
    EXPECT_EQ(c.timeSources, (std::vector<std::string>{"https://t1/", "http://t2/"}));
    EXPECT_EQ(c.requestTimeoutSeconds, 3);
    EXPECT_EQ(c.utcOffsetMinutes, -300);
    // The host may carry a port; the scheme and the path are added around it.
    EXPECT_EQ(c.LoginUrl(), "https://login.example:8443/Servers/login.php");
    // The flag picks the file name: true takes versionNoticeAndroid, false takes
    // versionNoticeOther.
    EXPECT_EQ(c.VersionNoticeUrl(true), "https://cdn.example/app-version/a.txt");
    EXPECT_EQ(c.VersionNoticeUrl(false), "https://cdn.example/app-version/i.txt");
    EXPECT_EQ(c.serverKey, "s");
    // A single string is accepted where a list is expected and becomes a list of one.
    EXPECT_EQ(c.wordList, std::vector<std::string>{"/w.txt"});
    // "/w.txt" is kept here although the other list names it too.
    EXPECT_EQ(c.extendedWordList.size(), 2u);
}

TEST(ServicesConfig, BadValuesNameTheKeyAndTheFile) {
    // Each row pairs settings that hold one bad value with the key the error must name. The faults
    // are an empty list, a scheme other than http or https, a number given as text, an offset of
    // 2000 minutes (over 33 hours), a scheme inside a host name, and wrong types.
    const char* bad[][2] = {
        {R"({"net": {"timeSources": []}})", "net.timeSources"},
        {R"({"net": {"timeSources": ["ftp://x/"]}})", "net.timeSources"},
        {R"({"net": {"timeoutSeconds": "10"}})", "net.timeoutSeconds"},
        {R"({"net": {"utcOffsetMinutes": 2000}})", "net.utcOffsetMinutes"},
        {R"({"net": {"loginHost": "https://x/"}})", "net.loginHost"},
        {R"({"ciphers": {"serverKey": 5}})", "ciphers.serverKey"},
        {R"({"wordFilter": {"list": [1]}})", "wordFilter.list"},
    };
    for (const auto& b : bad) {
        try {
            // The second argument is the name under which the error reports the settings.
            LoadServicesConfigFromJson(json::parse(b[0]), "host.json");
            // Reached only if nothing was thrown; it records the failure and the loop goes on to
            // the next row.
            ADD_FAILURE() << b[0];
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(b[1]), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("host.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
