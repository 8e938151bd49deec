// The two string ciphers against vectors made with the openssl command line:
//   key=$(printf corvane-test-key | openssl dgst -sha256 -binary | xxd -p -c 64)
//   printf '测试加密文本' | openssl enc -aes-256-cbc -K $key -iv 000...0 | base64
//   k8=$(printf 77aee15b | xxd -p)    # first 8 characters of MD5("ABCDEFGHIJKLM")
//   printf '测试加密文本' | openssl enc -des-cbc -provider legacy -provider default -K $k8 -iv $k8 | xxd -p
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "services/ServicesConfig.h"
#include "services/ciphers/DESEncrypt.h"
#include "services/ciphers/MD5ToolsMgr.h"

namespace {

constexpr const char* kServerKey = "corvane-test-key";
constexpr const char* kHexKey = "ABCDEFGHIJKLM";

class StringCiphers : public ::testing::Test {
protected:
    void SetUp() override {
        DESEncrypt::sKey = kServerKey;
        MD5ToolsMgr::sKey = kHexKey;
    }
    void TearDown() override { corvane::services::ApplyServicesConfig({}); }
};

TEST_F(StringCiphers, MatchOpensslVectors) {
    struct Case {
        std::string plain, base64, hex;
    };
    const std::vector<Case> cases = {
        {"测试加密文本",
         "L+Ovd7CCzEzXjKGX+JsMPMRb/Q77MhPP4eG0+/9HroY=", "0DB50FB237CDB70A08E879616E9BA9B71F1F178E695ED6F9"},
        // The empty text is one full block of padding.
        {"", "cxfbkIjo+GmDtsoAJVCQbg==", "520B42167618F6DE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DESEncrypt::EncryptString(c.plain), c.base64) << c.plain;
        EXPECT_EQ(DESEncrypt::DecryptString(c.base64), c.plain) << c.plain;
        EXPECT_EQ(MD5ToolsMgr::Encrypt(c.plain), c.hex) << c.plain;
        EXPECT_EQ(MD5ToolsMgr::Decrypt(c.hex), c.plain) << c.plain;
    }
    EXPECT_EQ(MD5ToolsMgr::MD5(kHexKey), "77aee15be68baffa428aea2f99cf0fb7");
    EXPECT_EQ(MD5ToolsMgr::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(StringCiphers, TolerantReadingAndIgnoredKeyArgument) {
    // Lower-case hex and a trailing odd digit; Base64 with a server's trailing line break.
    EXPECT_EQ(MD5ToolsMgr::Decrypt("520b42167618f6de7"), "");
    EXPECT_EQ(DESEncrypt::DecryptString("cxfbkIjo+GmDtsoAJVCQbg==\r\n"), "");
    std::string t = "hello 你好";
    for (const char* k : {"", "other", "ABCDEFGHIJKLM"}) EXPECT_EQ(MD5ToolsMgr::Encrypt(t, k), MD5ToolsMgr::Encrypt(t));
    EXPECT_EQ(MD5ToolsMgr::Decrypt(MD5ToolsMgr::Encrypt(t), "ignored"), t);
    std::string longText(1000, 'x');
    EXPECT_EQ(DESEncrypt::DecryptString(DESEncrypt::EncryptString(longText)), longText);
}

TEST_F(StringCiphers, BadInputFailsTheCall) {
    struct Case {
        const char* name;
        std::string input;
    };
    for (const Case& c :
         std::vector<Case>{{"not Base64", "@@@@"}, {"length", "abc"}, {"empty", ""}, {"not whole blocks", "QUJD"}}) {
        EXPECT_ANY_THROW(DESEncrypt::DecryptString(c.input)) << c.name;
    }
    for (const Case& c : std::vector<Case>{{"not hex", "ZZ00"}, {"empty", ""}, {"not whole blocks", "0011"}}) {
        EXPECT_ANY_THROW(MD5ToolsMgr::Decrypt(c.input)) << c.name;
    }
    try {
        MD5ToolsMgr::Decrypt("0DB5G0");
        ADD_FAILURE() << "a bad pair was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("G0"), std::string::npos) << e.what();
    }
    // Another key: the padding check fails (for these vectors it does).
    DESEncrypt::sKey = "another key";
    EXPECT_THROW(DESEncrypt::DecryptString("L+Ovd7CCzEzXjKGX+JsMPMRb/Q77MhPP4eG0+/9HroY="), std::runtime_error);
}

TEST_F(StringCiphers, MissingKeyIsAnErrorNamingTheSetting) {
    DESEncrypt::sKey.clear();
    MD5ToolsMgr::sKey.clear();
    try {
        DESEncrypt::EncryptString("x");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ciphers.serverKey"), std::string::npos) << e.what();
    }
    try {
        MD5ToolsMgr::Encrypt("x");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("ciphers.hexKey"), std::string::npos) << e.what();
    }
}

TEST_F(StringCiphers, SelfTestLogsBothResultsAndNeverTheKey) {
    engine::Engine engine{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
    std::vector<std::string> lines;
    engine.log().messageReceived.AddListener(
        [&](const std::string& text, const std::string&, engine::LogType) { lines.push_back(text); });

    corvane::services::ServicesConfig config;
    config.serverKey = kServerKey;
    config.selfTestSample = "cxfbkIjo+GmDtsoAJVCQbg==";  // the empty text
    corvane::services::ApplyServicesConfig(config);
    DESEncrypt::test();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "加密 L+Ovd7CCzEzXjKGX+JsMPMRb/Q77MhPP4eG0+/9HroY=");
    EXPECT_EQ(lines[1], "解密 ");

    config.selfTestSample.clear();  // without a sample it decrypts its own result
    corvane::services::ApplyServicesConfig(config);
    DESEncrypt::test();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "解密 测试加密文本");
    for (const auto& l : lines) EXPECT_EQ(l.find(kServerKey), std::string::npos) << l;
}

}  // namespace
