// The application host's classes as the scripts see them, in a host started for real.
#include "app/bridge/LuaBehaviour.h"
#include "app/host/LuaProfiler.h"
#include "platform/engine/ui/Button.h"
#include "platform/lua/LuaState.h"
#include "tests/app/bootstrap/BootstrapFixture.h"

using namespace testing_support;

namespace {

// Runs script snippets inside a fully started host, so the bindings are tested with the managers,
// logging and frame loop they really work with. Text and Number carry a snippet's first result
// back to C++; effects on the host are read from its objects or from the captured log.
class AppBindingsTest : public BootstrapTest {
protected:
    void SetUp() override {
        StartScripts();
        // The assertion inside StartScripts returns only from that helper, so it is repeated to
        // leave SetUp too. Lua() dereferences Instance unchecked and needs start-up to have
        // succeeded.
        ASSERT_TRUE(AppMainManager::initialize);
        // The sample list is static and outlives a test; ids are positions in it, so a leftover
        // entry would shift them.
        LuaProfiler::Clear();
    }
    engine::lua::LuaState& Lua() { return *AppMainManager::Instance->m_LuaMgr->lua; }
    // Gives the first result if it reads as a string, else "(none)". Snippets therefore wrap
    // booleans, nil and objects in tostring. A script error is recorded as a failure, but the test
    // goes on.
    std::string Text(const std::string& code) {
        auto r = Lua().DoString(code, "=test");
        EXPECT_TRUE(r.has_value()) << Lua().lastError();
        return r && !r->empty() && (*r)[0].AsString() ? *(*r)[0].AsString() : std::string("(none)");
    }
    // The fallback of -1e300 cannot be mistaken for a value a test expects.
    double Number(const std::string& code) {
        auto r = Lua().DoString(code, "=test");
        EXPECT_TRUE(r.has_value()) << Lua().lastError();
        return r && !r->empty() && (*r)[0].AsNumber() ? *(*r)[0].AsNumber() : -1e300;
    }
};

}  // namespace

TEST_F(AppBindingsTest, NativeModulesOpenInOrderAndLoadOnDemand) {
    // The order is part of the check. socket.core is listed twice, once opened and once preloaded,
    // whereas the two cjson modules count as loaded.
    EXPECT_THAT(Lua().nativeModules(), ::testing::ElementsAre("open bit", "open socket.core", "preload socket.core",
                                                              "loaded cjson", "loaded cjson.safe"));
    EXPECT_EQ(Text("local s = require 'socket.core'; return type(s.gettime)"), "function");
    EXPECT_EQ(Text("local c = require 'cjson'; return c.encode({a = 1})"), "{\"a\":1}");
    // 12 is 1100 and 10 is 1010 in binary; the only bit they share is 1000, which is 8.
    EXPECT_EQ(Number("return bit.band(12, 10)"), 8);
}

TEST_F(AppBindingsTest, ConstantsAreReadOnlyExceptTheFrameworkRoot) {
    EXPECT_EQ(Text("return AppClientDefineConst.AppName"), "Corvane");
    EXPECT_EQ(Text("return AppClientDefineConst.ExtName"), ".quarn");
    // Writing to a constant raises a script error instead of being ignored. pcall hands the
    // message back as its second value, so it can be searched here.
    EXPECT_NE(Text("local ok, e = pcall(function() AppClientDefineConst.AppName = 'x' end) return tostring(e)")
                  .find("AppClientDefineConst.AppName is read-only"),
              std::string::npos);
    EXPECT_EQ(Text("AppClientDefineConst._FrameworkRoot = '/elsewhere' return AppClientDefineConst._FrameworkRoot"),
              "/elsewhere");
    EXPECT_EQ(Text("return type(AppClientDefineConst.New())"), "userdata");
}

TEST_F(AppBindingsTest, ProfilerIdsAreListPositions) {
    EXPECT_EQ(Number("return LuaProfiler.GetID('draw')"), 0);
    // Asking again for the same name adds another entry and returns its position, 1; names are not
    // looked up for reuse.
    EXPECT_EQ(Number("return LuaProfiler.GetID('draw')"), 1);
    EXPECT_EQ(LuaProfiler::list.size(), 2u);
    Lua().DoString("LuaProfiler.BeginSample(1) LuaProfiler.EndSample() LuaProfiler.Clear()");
    EXPECT_TRUE(LuaProfiler::list.empty());
}

TEST_F(AppBindingsTest, CallingScriptFunctionsByName) {
    auto& host = *AppMainManager::Instance->m_LuaMgr;
    EXPECT_FALSE(host.CallFunction("NoSuchModule.fn", {}));  // nothing, no throw
    Lua().DoString("Calc = { twice = function(x) return x * 2 end }");
    auto r = Pevrin::Util::CallMethod("Calc", "twice", {engine::lua::LuaValue(21)});
    ASSERT_TRUE(r && !r->empty());
    EXPECT_EQ(*(*r)[0].AsNumber(), 42);
    // From a script the arguments come as one table whose elements are spread over the parameters:
    // {4} calls twice(4), giving 8.
    EXPECT_EQ(Number("return Pevrin.Util.CallMethod('Calc', 'twice', {4})"), 8);
    EXPECT_EQ(Text("return tostring(Pevrin.Util.CallMethod('Calc', 'missing', {}))"), "nil");
}

TEST_F(AppBindingsTest, CallMethodByFlagsConvertsPlainValuesAndLogsFailures) {
    // 2.0 becomes the integer 2 (the integer overload of Random); 2.5 stays a real.
    for (int i = 0; i < 20; ++i) {
        // The integer overload excludes its upper bound, so between 2 and 3 it can return only 2.
        // Had the real overload been chosen, twenty draws would almost certainly include a
        // fraction.
        double v = Number("return Pevrin.Util.CallMethod(Pevrin.Util, 'Random', 256, {2.0, 3.0})");
        EXPECT_EQ(v, 2);
    }
    // Equal bounds leave a single possible result, which makes a random call exact. Rounding the
    // arguments to integers would lose the .5.
    double r = Number("return Pevrin.Util.CallMethod(Pevrin.Util, 'Random', 256, {2.5, 2.5})");
    EXPECT_DOUBLE_EQ(r, 2.5);
    EXPECT_EQ(Text("return Pevrin.Util.CallMethod(Pevrin.Util, 'appVersionState', 1024, {})"), "");
    EXPECT_EQ(Text("return tostring(Pevrin.Util.CallMethod(Pevrin.Util, 'nosuch', 1024, {}))"), "nil");
    // The failed lookup returns nil to the script and leaves one log line naming the type and the
    // member.
    EXPECT_EQ(Count(",Pevrin.Util,nosuch"), 1u);
    EXPECT_EQ(Text("return tostring(Pevrin.Util.CallMethod(Pevrin.Util, 'Log', 7, {}))"), "nil");
}

TEST_F(AppBindingsTest, UtilAndLevelPrintFromScripts) {
    Lua().DoString("Pevrin.Util.LogFormat('{0} has {1} items', 'bag', 3)");
    EXPECT_EQ(Count("bag has 3 items"), 1u);
    EXPECT_EQ(Text("Pevrin.Util.appVersion = '9' return Pevrin.Util.appVersion"), "9");
    EXPECT_NE(
        Text("local ok, e = pcall(function() Pevrin.Util.DataPath = 'x' end) return tostring(e)").find("read-only"),
        std::string::npos);
    EXPECT_EQ(Text("return LevelPrint.LogTag"), "Game");
    // At this level InfoMsg is dropped and ErrorMsg still gets through. The level is static, so
    // the fixture's Stop puts Debug back for later tests.
    Lua().DoString("LevelPrint.level = 3 LevelPrint.InfoMsg('quiet') LevelPrint.ErrorMsg('loud')");
    EXPECT_EQ(Count("quiet"), 0u);
    EXPECT_EQ(Count("loud"), 1u);
    // Looking a type up by name must yield a value equal to the class table the scripts already
    // use, or comparing types in a script would fail.
    EXPECT_EQ(Text("return tostring(LuaHelper.GetType('Pevrin.Util') == Pevrin.Util)"), "true");
    EXPECT_EQ(Text("return tostring(LuaHelper.GetGameManager() == AppMainManager.Instance)"), "true");
    Lua().DoString("LuaHelper.OnJsonCallFunc('{}', function(t) print('json got ' .. t) end)");
    // The misspelled word belongs to the logged text and has to match it exactly. The 2 is the
    // length of "{}", which the callback receives as text, not as a parsed table.
    EXPECT_EQ(Count("OnJsonCallback data:>>{} lenght:>>2"), 1u);
    EXPECT_EQ(Count("json got {}"), 1u);
}

TEST_F(AppBindingsTest, ClickBindingsAndTheirRelease) {
    auto button = engine::SceneObject::Create("OkButton");
    auto b = button->AddComponent<engine::ui::Button>();
    auto behaviour = button->AddComponent<Pevrin::LuaBehaviour>();
    Lua().DoString(R"(
        clicks = {}
        function first(go) clicks[#clicks + 1] = 'first ' .. go.name end
        function second(go) clicks[#clicks + 1] = 'second' end
    )");
    auto& classes = Lua().classes();
    auto run = [&](const std::string& code) { Lua().DoString(code, "=test"); };
    // The same two objects are handed over as globals, so each later snippet can name them while
    // C++ keeps its own pointers to fire the click and inspect the result.
    Lua().SetGlobal("behaviour", classes.Wrap(behaviour));
    Lua().SetGlobal("go", classes.Wrap(button));
    // Both functions become listeners on the one button, but its entry in buttons follows the
    // latest. That is why RemoveClick below takes off second and leaves first attached until
    // RemoveAllListeners.
    run("behaviour:AddClick(go, first) behaviour:AddClick(go, second)");
    b->onClick.Invoke();
    EXPECT_EQ(Text("return table.concat(clicks, ',')"), "first OkButton,second");
    run("behaviour:RemoveClick(go) clicks = {}");  // releases only the second function
    b->onClick.Invoke();
    EXPECT_EQ(Text("return table.concat(clicks, ',')"), "first OkButton");
    run("behaviour:RemoveAllListeners(go) clicks = {}");
    b->onClick.Invoke();
    EXPECT_EQ(Text("return #clicks .. ''"), "0");
    EXPECT_EQ(behaviour->buttons.size(), 1u);                           // the entry stays, without a function
    run("behaviour:AddClick(nil, first) behaviour:AddClick(go, nil)");  // nothing happens
    // A nil object or nil function adds no listener, so the count stays at zero after the earlier
    // removal.
    EXPECT_EQ(b->onClick.ListenerCount(), 0u);
    {  // destroying the component releases what it holds
        run("behaviour:AddClick(go, first)");
        // The handle is copied before the component is destroyed, so the test does not depend on
        // the map entry surviving ClearClick. The release shows through the copy.
        auto f = behaviour->buttons.begin()->second;
        engine::Object::Destroy(behaviour.get());  // ClearClick releases the function
        EXPECT_TRUE(f.released());
    }
}

TEST_F(AppBindingsTest, OnCallLuaFuncPassesTheBytesAndLogsTheirCount) {
    // The doubled backslash passes the escape on to Lua, which makes the zero byte itself; a zero
    // byte in the C++ literal would cut the snippet short. The callback must see all three bytes:
    // a, zero, b.
    Lua().DoString("LuaHelper.OnCallLuaFunc('a\\0b', function(d) got = #d end)");
    EXPECT_EQ(Number("return got"), 3);
    EXPECT_EQ(Count("OnCallLuaFunc length:>>3"), 1u);
    // With nil for the callback the length is still logged and nothing is called.
    Lua().DoString("LuaHelper.OnCallLuaFunc('xy', nil)");
    EXPECT_EQ(Count("OnCallLuaFunc length:>>2"), 1u);
}

TEST_F(AppBindingsTest, ShakeScreenMovesTheCameraForASecondAndPutsItBack) {
    auto cam = engine::SceneObject::Create("Camera");
    cam->transform().localPosition = {0, 1, -10};
    Lua().SetGlobal("cam", Lua().classes().Wrap(cam));
    Lua().DoString("Pevrin.Util.ShakeSccreen(cam)");
    // Ten frames are about 0.17 s, well inside the shake. The 55 below bring the total to 65
    // frames, about 1.08 s, just past its end.
    Frames(10);
    const engine::Vec3 mid = cam->transform().localPosition;
    EXPECT_FALSE(mid == (engine::Vec3{0, 1, -10}));
    EXPECT_FALSE(cam->transform().localEulerAngles == (engine::Vec3{0, 0, 0}));
    Frames(55);
    // Compared with the exact starting values: offsets merely added and subtracted again could
    // leave a small rounding error.
    EXPECT_EQ(cam->transform().localPosition, (engine::Vec3{0, 1, -10}));
    EXPECT_EQ(cam->transform().localEulerAngles, (engine::Vec3{0, 0, 0}));
}

TEST_F(AppBindingsTest, BootstrapManagerFieldsReadWriteAndReadAsFields) {
    struct Case {
        const char* field;
        const char* typeName;
    };
    // Each pass must leave its field as it found it. Lua() itself goes through m_LuaMgr, so the
    // snippet that clears a field also restores it before returning; split over two calls, the
    // second would dereference null.
    for (const Case& c :
         {Case{"m_LuaMgr", "LuaManager"}, Case{"m_ResMgr", "ResourceManager"}, Case{"m_SoundMgr", "SoundManager"},
          Case{"m_LoadingMgr", "LoadingUIManager"}, Case{"m_UpdateManagerHelper", "UpdateManagrHelper"}}) {
        SCOPED_TRACE(c.field);
        const std::string f = c.field;
        // Reflection (CallMethod flag 1024) reads the same object as the field.
        EXPECT_EQ(Text("local m = AppMainManager.Instance return tostring(Pevrin.Util.CallMethod(m, '" + f +
                       "', 1024, {}) == m." + f + ")"),
                  "true");
        EXPECT_NE(Text("return tostring(AppMainManager.Instance." + f + ")").find(c.typeName), std::string::npos);
        // Written back: nil, then the saved manager; a component of another kind is refused.
        EXPECT_EQ(Text("local m = AppMainManager.Instance local keep = m." + f + " m." + f +
                       " = nil local was = tostring(m." + f + ") m." + f + " = keep return was"),
                  "nil");
        EXPECT_NE(Text("local ok, e = pcall(function() AppMainManager.Instance." + f +
                       " = AppMainManager.Instance end) return tostring(e)")
                      .find(std::string("AppMainManager.") + c.field + " takes a"),
                  std::string::npos);
    }
    EXPECT_TRUE(AppMainManager::Instance->m_LuaMgr && AppMainManager::Instance->m_SoundMgr);
    // Done last because the field is not restored. A nil from the script has to arrive as a null
    // pointer in C++.
    Lua().DoString("AppMainManager.Instance.m_SoundMgr = nil");
    EXPECT_EQ(AppMainManager::Instance->m_SoundMgr, nullptr);
}

TEST_F(AppBindingsTest, BuildConfigMapFromAScript) {
    // The map is indexed like a plain table and its values keep their kinds: the integer prints as
    // 3, not 3.0, and the boolean needs tostring because Lua cannot concatenate one.
    EXPECT_EQ(Text("local m = Pevrin.Util.ConvertToBuildConfigMap('{\"appVer\":\"1.2\",\"n\":3,\"on\":true}') "
                   "return m.appVer .. ' ' .. m.n .. ' ' .. tostring(m.on)"),
              "1.2 3 true");
    // The C++ exception for a JSON array reaches the script as an ordinary error that pcall can
    // catch, with its message intact.
    EXPECT_NE(Text("local ok, e = pcall(Pevrin.Util.ConvertToBuildConfigMap, '[1]') return tostring(e)")
                  .find("not a JSON object"),
              std::string::npos);
}
