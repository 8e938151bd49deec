// The word filter, the text cipher, network time and the server list as scripts use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ServicesConfig.h"
#include "services/ciphers/DESEncrypt.h"
#include "services/ciphers/MD5ToolsMgr.h"
#include "services/filter/WordFilter.h"
#include "services/net/NetTimersMgr.h"
#include "services/net/ServerMgr.h"
#include "tests/services/lua/ServicesLuaFixture.h"

using services_lua_test::ServicesLuaTest;

namespace {

class FilterFromLua : public ServicesLuaTest {
protected:
    FilterFromLua() { Run("WordFilter.s_filters = {'坏蛋', 'abc'}"); }
    ~FilterFromLua() override { WordFilter::SetListFiles({}); }
    // "found|result" of a filter call with the given arguments.
    std::string Filter(const std::string& args) {
        return Text("local found, result = WordFilter.filter(" + args + ") return tostring(found) .. '|' .. result");
    }
};

TEST_F(FilterFromLua, TakesOneToFiveArgumentsAndReturnsTwoValues) {
    struct Case {
        const char* args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"'  你是坏蛋  '", "true|你是**"},                 // defaults: trimmed, "*" per character
        {"'好人'", "false|好人"},                          // no listed word
        {"'坏x蛋', 0", "false|坏x蛋"},                     // filter_deep 0: contiguous only
        {"'坏x蛋', 1", "true|***"},                        // the stray character is masked with the word
        {"'你是坏蛋', 1, true", "true|你是坏蛋"},          // check_only never changes the text
        {"'  好  ', 1, false, false", "false|  好  "},     // bTrim false keeps the spaces
        {"'ABC!', 1, false, true, '##'", "true|######!"},  // ASCII case; replace_str per character
    };
    for (const auto& c : cases) EXPECT_EQ(Filter(c.args), c.expected) << c.args;
    EXPECT_EQ(Run("return select('#', WordFilter.filter('坏蛋'))")[0].AsNumber(), 2.0);
}

TEST_F(FilterFromLua, OtherCallsRaiseTheArgumentsError) {
    for (const char* args : {"", "'a', 1, false, true, '*', 'extra'", "42", "'a', '1'", "'a', 1.5", "'a', 1, 'yes'",
                             "'a', 1, false, 0", "'a', 1, false, true, 7", "nil"}) {
        // The error points at the script line that made the call, as every script error does.
        EXPECT_EQ(ErrorOf(std::string("WordFilter.filter(") + args + ")"),
                  "test:1: invalid arguments to method: WordFilter.filter")
            << args;
    }
    // A call of the right shape that the filter refuses is a script error naming the function.
    EXPECT_NE(ErrorOf("WordFilter.filter('坏蛋', 1, false, true, '')").find("WordFilter.filter"), std::string::npos);
}

TEST_F(FilterFromLua, ScriptsReadAndReplaceTheList) {
    EXPECT_EQ(Text("return table.concat(WordFilter.s_filters, ',')"), "坏蛋,abc");
    Run("WordFilter.s_filters = {'好人'}");
    EXPECT_EQ(Filter("'好人坏蛋'"), "true|**坏蛋");
    Run("WordFilter.s_filters = nil");  // no list: nothing is found
    EXPECT_EQ(Filter("'好人'"), "false|好人");
    EXPECT_EQ(Text("return tostring(WordFilter.s_filters)"), "nil");
}

class CipherFromLua : public ServicesLuaTest {
protected:
    ~CipherFromLua() override { corvane::services::ApplyServicesConfig({}); }
};

TEST_F(CipherFromLua, KeyIsReadWriteAndTheSecondArgumentIgnored) {
    // Vectors made with the openssl command line (see tests/services/ciphers).
    Run("MD5ToolsMgr.sKey = 'ABCDEFGHIJKLM'");
    EXPECT_EQ(MD5ToolsMgr::sKey, "ABCDEFGHIJKLM");
    EXPECT_EQ(Text("return MD5ToolsMgr.sKey"), "ABCDEFGHIJKLM");
    EXPECT_EQ(Text("return MD5ToolsMgr.MD5(MD5ToolsMgr.sKey)"), "77aee15be68baffa428aea2f99cf0fb7");
    EXPECT_EQ(Text("return MD5ToolsMgr.Encrypt('测试加密文本')"), "0DB50FB237CDB70A08E879616E9BA9B71F1F178E695ED6F9");
    EXPECT_EQ(Text("return MD5ToolsMgr.Encrypt('测试加密文本', 'other key')"),
              "0DB50FB237CDB70A08E879616E9BA9B71F1F178E695ED6F9");
    EXPECT_EQ(Text("return MD5ToolsMgr.Decrypt('520B42167618F6DE', 'ignored')"), "");
    EXPECT_EQ(Text("return type(MD5ToolsMgr.New())"), "userdata");

    MD5ToolsMgr::sKey = "ZYXWVUTSRQPON";  // the host's value is what scripts see
    EXPECT_EQ(Text("return MD5ToolsMgr.sKey"), "ZYXWVUTSRQPON");
    EXPECT_NE(Text("return MD5ToolsMgr.Encrypt('测试加密文本')"), "0DB50FB237CDB70A08E879616E9BA9B71F1F178E695ED6F9");
}

TEST_F(CipherFromLua, BadCiphertextIsAScriptError) {
    Run("MD5ToolsMgr.sKey = 'ABCDEFGHIJKLM'");
    for (const char* input : {"ZZ", "0DB5G0", "520B4216"}) {  // not hex twice; not a whole block
        const std::string e = ErrorOf(std::string("MD5ToolsMgr.Decrypt('") + input + "')");
        EXPECT_NE(e.find("MD5ToolsMgr.Decrypt"), std::string::npos) << input << ": " << e;
    }
    // Decrypting with another key fails the padding check, or gives other text: never the plain text.
    Run("MD5ToolsMgr.sKey = 'ZYXWVUTSRQPON'");
    auto r = Run("return pcall(MD5ToolsMgr.Decrypt, '0DB50FB237CDB70A08E879616E9BA9B71F1F178E695ED6F9')");
    ASSERT_EQ(r.size(), 2u);
    if (*r[0].AsBool()) {
        EXPECT_NE(*r[1].AsString(), "测试加密文本");
    }
}

corvane::services::ServicesConfig NetConfig() {
    corvane::services::ServicesConfig c;
    c.loginHost = "login.corvane.test";
    c.serverKey = "shared server key";
    c.timeSources = {"https://a.test/", "https://b.test/"};
    return c;
}

class NetFromLua : public ServicesLuaTest {
protected:
    NetFromLua() {
        object = engine::SceneObject::Create("services");
        object->AddComponent<NetTimersMgr>(NetConfig());
        object->AddComponent<ServerMgr>(NetConfig());
        Frame();  // first enabled: both register as instance
    }
    ~NetFromLua() override {
        NetTimersMgr::instance.reset();
        ServerMgr::instance.reset();
        DESEncrypt::sKey.clear();
    }
    std::shared_ptr<engine::SceneObject> object;
};

TEST_F(NetFromLua, TimeRequestKeepsTheScriptsFunctionAndAnswersIt) {
    Run(R"(
        got = {}
        first = function(t) got[#got + 1] = 'first ' .. t end
        NetTimersMgr.instance:StartGetTimers(first)
        NetTimersMgr.instance:StartGetTimers(function(t) got[#got + 1] = 'second ' .. t end)
    )");
    EXPECT_EQ(Text("return tostring(rawequal(NetTimersMgr.instance.strFuns, first))"), "true");
    EXPECT_EQ(Text("return tostring(NetTimersMgr.instance.autoIndexCounts)"), "0");
    ASSERT_EQ(web->sentCount(), 2u);
    web->Fail(web->sent()[0].request, "refused");
    web->Respond(web->sent()[1].request, 200, {{"Date", "Sun, 01 Jan 2023 12:00:00 GMT"}}, "");
    Frames(3);
    auto got = Run("return #got, got[1], tostring(NetTimersMgr.instance.strFuns)");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(*got[0].AsNumber(), 1);
    EXPECT_EQ(got[1].AsString()->rfind("first ", 0), 0u) << *got[1].AsString();
    EXPECT_NE(got[1].AsString()->find("2023"), std::string::npos) << *got[1].AsString();
    EXPECT_EQ(*got[2].AsString(), "nil");  // answered: no request pending

    // Scripts may set the field themselves; the host's own function reads as a callable one.
    Run("NetTimersMgr.instance.strFuns = first");
    EXPECT_EQ(Text("return tostring(rawequal(NetTimersMgr.instance.strFuns, first))"), "true");
    std::string hostGot;
    NetTimersMgr::instance->strFuns = [&hostGot](const std::string& t) { hostGot = t; };
    Run("NetTimersMgr.instance.strFuns('from a script')");
    EXPECT_EQ(hostGot, "from a script");
}

TEST_F(NetFromLua, DateValuesFromGmt2Local) {
    EXPECT_EQ(Text("return tostring(NetTimersMgr.instance:GMT2Local('not a date'))"), "0001-01-01 00:00:00");
    EXPECT_EQ(Text("return tostring(NetTimersMgr.instance:GMT2Local('Sun, 01 Jan 2023 12:00:00 GMT').year)"), "2023");
    EXPECT_NE(ErrorOf("NetTimersMgr.instance:GMT2Local('x').year = 1").find("read-only"), std::string::npos);
}

TEST_F(NetFromLua, ServerListPostsTheScriptsFormAndAnswersTheScriptsFunction) {
    Run(R"(
        results = {}
        call = function(code, text) results[#results + 1] = code .. ' ' .. text end
        ServerMgr.instance:RequestServers({{'uid', 42}, {'ver', '1.0 beta'}, zone = 'east'}, 'unused', call)
    )");
    EXPECT_EQ(Text("return tostring(rawequal(ServerMgr.instance.requestCall, call))"), "true");
    EXPECT_EQ(Text("return ServerMgr.instance.serverHosturl"), "https://login.corvane.test/Servers/login.php");
    EXPECT_EQ(web->last().body, "uid=42&ver=1.0+beta&zone=east");

    DESEncrypt::sKey = "shared server key";
    web->Respond(web->last(), 200, {}, DESEncrypt::EncryptString("一区"));
    Frames(2);
    EXPECT_EQ(Text("return results[1]"), "0 一区");

    // An answer that is not Base64 reaches the script as a failure, not as a silent drop.
    Run("ServerMgr.instance:RequestServers({}, '', call)");
    web->Respond(web->last(), 200, {}, "@@@ not base64 @@@");
    Frames(2);
    EXPECT_EQ(Text("return results[2]:sub(1, 3)"), "-1 ");

    EXPECT_NE(ErrorOf("ServerMgr.instance:RequestServers({uid = {}}, '', call)").find("form field 'uid'"),
              std::string::npos);
}

}  // namespace
