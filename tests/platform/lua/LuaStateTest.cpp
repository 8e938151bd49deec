// The interpreter wrapper: native modules, print, calls by dotted name, errors, bytecode, memory.
#include <fstream>
#include <thread>

#include "platform/engine/MemoryStats.h"
#include "tests/platform/lua/LuaFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogType;
using engine::lua::LuaValue;
using testing::HasSubstr;
using testing_support::LuaTest;

using LuaStateTest = LuaTest;

// Exercises the interpreter wrapper from the modules it opens to what remains after it is closed.
// Scripts run as text or from files in a temporary folder added as a search path, and results come
// back as optional lists of values. An empty optional means that the call or load failed, with the
// reason in the captured log and not in an exception. The last tests follow the heap figure that
// the engine's memory statistics take from an attached state, which drops to 0 when that state
// closes.
TEST_F(LuaStateTest, NativeModulesOpenInOrderAndLoad) {
    // Comparing whole vectors pins the order of the steps as well as their presence.
    EXPECT_EQ(lua->nativeModules(), (std::vector<std::string>{"open bit", "open socket.core", "preload socket.core",
                                                              "loaded cjson", "loaded cjson.safe"}));
    EXPECT_EQ(lua_gettop(lua->L()), 0);
    // Only the second-lowest hex digit is F in both numbers, so the result is 0x00F0.
    EXPECT_EQ(Number("return bit.band(0xF0F0, 0x0FF0)"), 0x00F0);
    EXPECT_EQ(Text("local core = require 'socket.core' return type(core.gettime)"), "function");
    EXPECT_EQ(Text("return type(package.preload['socket.core'])"), "function");
    EXPECT_EQ(Text("local cjson = require 'cjson' "
                   "local t = cjson.decode(cjson.encode({name = 'Corvane', list = {1, 2, 3}})) "
                   "return t.name .. ':' .. #t.list .. ':' .. t.list[3]"),
              "Corvane:3:3");
    // The safe variant answers a bad document with nil and a message instead of an error.
    EXPECT_EQ(Text("local safe = require 'cjson.safe' local v, err = safe.decode('{bad') "
                   "return tostring(v) .. '|' .. type(err)"),
              "nil|string");
}

TEST_F(LuaStateTest, PrintWritesToTheEngineLog) {
    Run("print('hello', 42, nil, true)");
    ASSERT_FALSE(LinesOf(LogType::Log).empty());
    EXPECT_EQ(LinesOf(LogType::Log).back().text, "hello\t42\tnil\ttrue");
}

TEST_F(LuaStateTest, CallFunctionByDottedName) {
    Run("Game = { Sum = function(a, b) return a + b, 'done' end } function Top() return 'top' end");
    auto r = lua->CallFunction("Game.Sum", 2, 3.5);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ(*(*r)[0].AsNumber(), 5.5);
    EXPECT_EQ(*(*r)[1].AsString(), "done");
    EXPECT_EQ(*(*lua->CallFunction("Top"))[0].AsString(), "top");
    // CallFunction takes plain C++ arguments, while CallFunctionList takes a list of values that
    // are already wrapped. Both resolve the dotted name and return results alike.
    auto list = lua->CallFunctionList("Game.Sum", {LuaValue(1), LuaValue(2)});
    EXPECT_EQ(*(*list)[0].AsNumber(), 3);
}

TEST_F(LuaStateTest, MissingDottedNamesReturnNothingAndLogAMiss) {
    Run("Game = { value = 1 } Broken = setmetatable({}, { __index = function() error('no way') end })");
    // The names cover different ways to miss: an absent first table, an absent last field, a value
    // that is no function, a step into a number, an __index handler that raises, an empty name and
    // an empty part between two dots.
    for (const char* name : {"NoSuchModule.OnInitOK", "Game.NoSuchFunction", "Game.value", "Game.value.deeper",
                             "Broken.Anything", "", "Game..x"}) {
        SCOPED_TRACE(name);
        // Entries from the previous name are dropped, so the count of exactly one warning applies
        // to this name alone.
        logs.clear();
        std::optional<std::vector<LuaValue>> r;
        EXPECT_NO_THROW(r = lua->CallFunction(name, 1));
        EXPECT_FALSE(r.has_value());
        ASSERT_EQ(LinesOf(LogType::Warning).size(), 1u);
        EXPECT_THAT(LinesOf(LogType::Warning)[0].text, HasSubstr("not found"));
        // For Broken.Anything this also shows that the error raised by __index during the lookup
        // is absorbed and reported as a plain miss.
        EXPECT_TRUE(LinesOf(LogType::Error).empty());
    }
    EXPECT_TRUE(lua->GetFunction("Nope.Nothing").empty());
}

TEST_F(LuaStateTest, GlobalsByDottedPath) {
    // Nothing creates Config or Config.Net first, so the tables along the path are made on the way
    // to the last name.
    EXPECT_TRUE(lua->SetGlobal("Config.Net.host", "example.org"));
    EXPECT_EQ(Text("return Config.Net.host"), "example.org");
    EXPECT_EQ(*lua->GetGlobal("Config.Net.host").AsString(), "example.org");
    EXPECT_TRUE(lua->GetGlobal("Config.Missing.host").isNil());
    Run("Blocked = 5");
    // Blocked holds the number 5, which cannot take a field. The call returns false and logs the
    // name instead of replacing the number with a table.
    EXPECT_FALSE(lua->SetGlobal("Blocked.x", 1));
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("Blocked"));
}

TEST_F(LuaStateTest, ScriptErrorsAreLoggedWithFileLineAndTraceback) {
    testing_support::TempDir dir;
    // The bad index sits on the fourth line of this text, which is the line number expected in the
    // logged message.
    dir.Write("Logic/Game.lua", "local M = {}\nfunction M.Fail()\n  local x = nil\n  return x.field\nend\nreturn M\n");
    // The call game.Fail() is a statement and not a tail call, so the frame of Main stays on the
    // stack and its third line shows up in the traceback.
    dir.Write("Main.lua", "local game = require 'Logic.Game'\nfunction Main()\n  game.Fail()\nend\n");
    lua->loader().AddSearchPath(dir.str());
    // Loading runs the chunk, which only requires the module and defines Main. The failure comes
    // later, when Main is called.
    ASSERT_TRUE(lua->DoFile("Main").has_value());
    EXPECT_FALSE(lua->CallFunction("Main").has_value());
    auto errors = LinesOf(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].text, HasSubstr("Logic/Game.lua:4:"));
    EXPECT_THAT(errors[0].stack, HasSubstr("stack traceback"));
    EXPECT_THAT(errors[0].stack, HasSubstr("Main.lua:3"));
    // The host goes on: the next call works.
    EXPECT_EQ(Number("return 1 + 1"), 2);
}

TEST_F(LuaStateTest, SyntaxErrorsAndMissingFilesAreLoggedNotThrown) {
    testing_support::TempDir dir;
    dir.Write("Bad.lua", "function (\n");
    lua->loader().AddSearchPath(dir.str());
    EXPECT_FALSE(lua->DoFile("Bad.lua").has_value());
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("Bad.lua:1:"));
    EXPECT_FALSE(lua->DoFile("Nowhere").has_value());
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("'Nowhere.lua' was not found"));
    // A chunk name that starts with '=' is shown by Lua as it stands without that sign, hence
    // "inline:1:" in the message.
    EXPECT_FALSE(lua->DoString("return (", "=inline").has_value());
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("inline:1:"));
}

TEST_F(LuaStateTest, BytecodeFilesLoad) {
    testing_support::TempDir dir;
    // The dumped function works on globals only, because string.dump does not carry the values of
    // upvalues along.
    auto dumped = Run("return string.dump(function() Compiled = (Compiled or 0) + 21 return Compiled * 2 end)");
    ASSERT_EQ(dumped.size(), 1u);
    const std::string bytes = *dumped[0].AsString();
    ASSERT_EQ(bytes[0], '\x1b');  // LuaJIT bytecode, not source
    { std::ofstream(dir / "Compiled.lua", std::ios::binary) << bytes; }
    lua->loader().AddSearchPath(dir.str());
    auto r = lua->DoFile("Compiled");
    ASSERT_TRUE(r.has_value());
    // The first run sets Compiled to 0 + 21 and returns 21 * 2, which is 42.
    EXPECT_EQ(*(*r)[0].AsNumber(), 42);
    // DoFile did not register the module, so require runs the chunk again and Compiled goes from
    // 21 to 42. Without that second run the global would still be 21.
    EXPECT_EQ(Number("require 'Compiled' return Compiled"), 42);  // and through require (second run)
}

TEST_F(LuaStateTest, ManagedHeapIsTheLuaHeapAndCollectionsReachIt) {
    const int64_t before = eng->memory().ManagedHeap();
    EXPECT_EQ(before, lua->HeapBytes());
    EXPECT_GT(before, 0);
    Run("Garbage = {} for i = 1, 20000 do Garbage[i] = { i } end");
    // Each of the 20000 tables takes more than 10 bytes, so 200000 is a low floor that leaves room
    // for differences in allocation.
    EXPECT_GT(eng->memory().ManagedHeap(), before + 200000);
    Run("Garbage = nil");
    const int64_t full = lua->HeapBytes();
    // The collection is asked for through the engine and not through the state, so a smaller Lua
    // heap shows that the request was passed on.
    eng->memory().Collect();
    EXPECT_LT(lua->HeapBytes(), full - 200000);
    lua->Close();
    EXPECT_EQ(eng->memory().ManagedHeap(), 0);
    EXPECT_NO_THROW(eng->memory().Collect());
}

TEST_F(LuaStateTest, AStateMadeOnAHelperReachesTheEngineOnlyWhenAttached) {
    // The fixture's own state is closed first, so the engine's figure starts at 0 and any later
    // value comes from the state made below.
    lua->Close();
    ASSERT_EQ(eng->memory().ManagedHeap(), 0);
    engine::lua::LuaStateOptions options;
    options.attachToEngine = false;
    std::unique_ptr<engine::lua::LuaState> made;
    // The join comes before made is used again, so the finished state is handed over and two
    // threads do not touch it at once.
    std::thread([&] { made = std::make_unique<engine::lua::LuaState>(nullptr, options); }).join();
    EXPECT_EQ(eng->memory().ManagedHeap(), 0);  // the helper left the engine alone
    made->AttachToEngine();
    made->AttachToEngine();  // a second call changes nothing
    // If the second attach had registered the state twice, the engine's figure could no longer
    // equal the heap of this one state.
    EXPECT_EQ(eng->memory().ManagedHeap(), made->HeapBytes());
    EXPECT_GT(made->HeapBytes(), 0);
    made->Close();
    EXPECT_EQ(eng->memory().ManagedHeap(), 0);
}

TEST_F(LuaStateTest, AClosedStateDoesNothing) {
    Run("function F() return 1 end");
    // The reference is taken while the state is open, so the Invoke after Close tests an existing
    // reference and not a failed lookup.
    auto f = lua->GetFunction("F");
    lua->Close();
    EXPECT_FALSE(lua->isOpen());
    EXPECT_FALSE(lua->CallFunction("F").has_value());
    EXPECT_FALSE(lua->DoString("return 1").has_value());
    EXPECT_TRUE(lua->GetGlobal("F").isNil());
    EXPECT_FALSE(f.Invoke());
    EXPECT_THAT(LinesOf(LogType::Warning).back().text, HasSubstr("closed Lua state"));
}

}  // namespace
