/*
 * Checks how hot-update settings are read from JSON: which addresses and public keys are accepted,
 * which values make reading fail, and when a warning is due. The settings are built in memory, so
 * no settings file or network is involved. Refused values are expected as a runtime_error, and for
 * addresses and keys its text must name the setting.
 */
#include <gtest/gtest.h>

#include "app/update/HotUpdateSettings.h"
#include "platform/config/HostSettings.h"

// https passes with any host, http needs a loopback host or the permission flag, and other schemes
// fail even with the flag.
TEST(HotUpdateSettingsTest, ContentAddressesMustBeHttpsExceptLoopbackOrWhenAllowed) {
    struct Case {
        const char* url;
        bool allowInsecure;
        bool accepted;
    };
    const Case cases[] = {
        {"https://cdn.example.com/game", false, true},
        {"http://127.0.0.1:8080/game", false, true},
        {"http://127.1.2.3/game", false, true},
        {"http://localhost:9000", false, true},
        {"http://[::1]:9000/x", false, true},
        {"http://cdn.example.com/game", false, false},
        {"http://127.0.0.1.evil.com/game", false, false},
        {"http://localhost.evil.com/", false, false},
        {"http://user@evil.com/", false, false},
        {"http://cdn.example.com/game", true, true},
        {"ftp://cdn.example.com/game", true, false},
        {"https://", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HotUpdateSettings::IsAcceptedAddress(c.url, c.allowInsecure), c.accepted);
    }
}

TEST(HotUpdateSettingsTest, ReadRefusesAnInsecureAddressNamingTheKeyAndWarnsWhenAllowed) {
    using nlohmann::json;
    try {
        HotUpdateSettings::Read(corvane::config::HostSettings(
            json{{"update", {{"useHotUpdate", true}, {"contentUrl", "http://cdn.example.com/game"}}}}));
        FAIL() << "an http address off loopback was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("update.contentUrl"), std::string::npos) << e.what();
    }
    const auto allowed = HotUpdateSettings::Read(corvane::config::HostSettings(json{
        {"update", {{"useHotUpdate", true}, {"allowInsecureContent", true}, {"versionCheckUrl", "http://dev.lan"}}}}));
    // The flag lets the http address through, but the warning remains. The loopback address below
    // is http too and gives none.
    EXPECT_TRUE(allowed.NeedsInsecureWarning());
    const auto loopback = HotUpdateSettings::Read(corvane::config::HostSettings(
        json{{"update", {{"useHotUpdate", true}, {"contentUrl", "http://127.0.0.1:8000"}, {"mobileData", "deny"}}}}));
    EXPECT_FALSE(loopback.NeedsInsecureWarning());
    EXPECT_EQ(loopback.mobileData, MobileDataAnswer::Deny);
    // Hot update is not switched on here, yet an unknown answer is still refused.
    EXPECT_THROW(HotUpdateSettings::Read(corvane::config::HostSettings(json{{"update", {{"mobileData", "maybe"}}}})),
                 std::runtime_error);
    EXPECT_FALSE(HotUpdateSettings::Read(corvane::config::HostSettings()).useHotUpdate);
}

TEST(HotUpdateSettingsTest, PublicKeysAreOneTextOrAListAndWithoutThemHotUpdateWarns) {
    using nlohmann::json;
    const std::string key = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";  // 32 bytes
    const json base = {{"useHotUpdate", true}, {"contentUrl", "https://cdn.example.com/game"}};
    // Starts from a fresh copy of the base each time, so a key from one call does not leak into
    // the next. The base address is https, which leaves the keys as the thing that varies.
    auto read = [&](json extra) {
        json update = base;
        update.update(extra);
        return HotUpdateSettings::Read(corvane::config::HostSettings(json{{"update", update}}));
    };
    EXPECT_TRUE(read(json::object()).NeedsUnsignedWarning());
    EXPECT_EQ(read({{"publicKey", key}}).publicKeys, std::vector<std::string>{key});
    EXPECT_FALSE(read({{"publicKey", key}}).NeedsUnsignedWarning());
    // The same key twice stays two entries; the list is not reduced to distinct keys.
    EXPECT_EQ(read({{"publicKey", {key, key}}}).publicKeys.size(), 2u);
    // Hot update off: nothing to warn about.
    EXPECT_FALSE(HotUpdateSettings::Read(corvane::config::HostSettings(json::object())).NeedsUnsignedWarning());
    // A number, a list with one member that is not text, and text that is not a key. One bad
    // member spoils the whole list, although the key before it is good.
    for (const json& bad : {json(5), json{key, 7}, json("not-a-key")}) {
        SCOPED_TRACE(bad.dump());
        try {
            read({{"publicKey", bad}});
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("update.publicKey"), std::string::npos) << e.what();
        }
    }
}
