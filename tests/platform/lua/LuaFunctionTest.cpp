// Script functions held by the host: calls, host callbacks, release and a closed state.
#include "tests/platform/lua/LuaFixture.h"

namespace {

using engine::LogType;
using engine::lua::LuaFunction;
using engine::lua::LuaTable;
using engine::lua::LuaValue;
using testing::HasSubstr;
using testing_support::LuaTest;

// Calls script functions through references the host holds and reads the effects back from the
// script side. Record joins its arguments into one string, appends it to Calls and returns the new
// length and 'ok', so CallsMade shows which calls arrived and what they carried. Square covers a
// plain result and Fail an error. The tests move from direct calls to std::function callbacks made
// from a reference, then end the reference by Release or the state by Close, after which calls
// give an empty or default result instead of throwing.
class LuaFunctionTest : public LuaTest {
protected:
    LuaFunctionTest() {
        // The count from select('#', ...) includes nil arguments, where the length of a table
        // could stop short at one. The parentheses around the inner select cut it to a single
        // value, so tostring gets one argument and not the rest of the list.
        Run("Calls = {} function Record(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, "
            "...))) end "
            "Calls[#Calls + 1] = table.concat(t, ',') return #Calls, 'ok' end "
            "function Square(x) return x * x end function Fail() error('callback broke') end");
    }
    std::string CallsMade() { return Text("return table.concat(Calls, ';')"); }
};

TEST_F(LuaFunctionTest, CallsPassArgumentsAndReturnResults) {
    LuaFunction record = lua->GetFunction("Record");
    auto r = record.Call("a", 1, true);
    ASSERT_TRUE(r.has_value());
    // Record's first result is the length of Calls after the append, which is 1 for the first call
    // in a fresh state.
    EXPECT_EQ(*(*r)[0].AsNumber(), 1);
    EXPECT_EQ(*(*r)[1].AsString(), "ok");
    EXPECT_TRUE(record.Invoke(std::string("b")));
    EXPECT_EQ(lua->GetFunction("Square").Evaluate<int>(7), 49);
    EXPECT_EQ(CallsMade(), "a,1,true;b");
    EXPECT_EQ(lua_gettop(lua->L()), 0);  // nothing left behind on the stack
}

TEST_F(LuaFunctionTest, HostCallbacksFromScriptFunctions) {
    std::function<void(int, std::string)> action = lua->GetFunction("Record").ToAction<int, std::string>();
    action(5, "five");
    std::function<int(int)> square = lua->GetFunction("Square").ToCallback<int(int)>();
    EXPECT_EQ(square(9), 81);
    EXPECT_EQ(CallsMade(), "5,five");
}

TEST_F(LuaFunctionTest, AFailingCallbackIsLoggedAndReturnsTheDefault) {
    LuaFunction fail = lua->GetFunction("Fail");
    EXPECT_FALSE(fail.Invoke());
    EXPECT_EQ(fail.Evaluate<int>(), 0);
    auto errors = LinesOf(LogType::Error);
    // Invoke and Evaluate each ran Fail once, so each left one error entry.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0].text, HasSubstr("callback broke"));
    EXPECT_THAT(errors[0].stack, HasSubstr("stack traceback"));
    EXPECT_EQ(lua->GetFunction("Record").Evaluate<int>("x"), 1);  // still fine afterwards
    // The number 4 is accepted where a string is wanted, unlike the boolean case below, which
    // falls back to false with a warning.
    EXPECT_EQ(lua->GetFunction("Square").Evaluate<std::string>(2), "4");
    EXPECT_EQ(lua->GetFunction("Record").Evaluate<bool>(), false);  // a number is no boolean
    EXPECT_THAT(LinesOf(LogType::Warning).back().text, HasSubstr("did not return boolean"));
}

TEST_F(LuaFunctionTest, ReleasedCallbacksAreNotCalled) {
    LuaFunction record = lua->GetFunction("Record");
    std::function<void(int)> callback = record.ToAction<int>();
    LuaFunction copy = record;
    callback(1);
    copy.Release();  // one release ends every copy, and the callbacks made from it
    callback(2);
    EXPECT_FALSE(record.Invoke(3));
    EXPECT_FALSE(record.Call(4).has_value());
    EXPECT_EQ(CallsMade(), "1");
    auto warnings = LinesOf(LogType::Warning);
    // One warning each for callback(2), Invoke(3) and Call(4). The call before the release logs
    // none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0].text, HasSubstr("script function 'Record' was released"));
    record.Release();  // again: nothing happens
}

TEST_F(LuaFunctionTest, ReferencesLetTheirValuesBeCollectedOnlyWhenGone) {
    // Tracker holds its values weakly, so its entry does not keep the table alive and turns nil
    // once nothing else refers to it. After the chunk ends, the table's only script owner is the
    // upvalue of Hold.
    Run("setmetatable(_G, nil) Tracker = setmetatable({}, { __mode = 'v' }) "
        "local t = {} Tracker[1] = t function Hold() return t end");
    LuaTable held(lua->L(), 0);
    {
        // The result list refers to the same table, so it lives in its own block. When the block
        // ends, held is the only host reference left.
        auto r = lua->CallFunction("Hold");
        held = *(*r)[0].AsTable();
    }
    Run("Hold = nil");
    lua->Collect();
    EXPECT_EQ(Text("return type(Tracker[1])"), "table");  // the host's reference keeps it
    held.Set("mark", LuaValue("kept"));
    EXPECT_EQ(Text("return Tracker[1].mark"), "kept");
    // Assigning an empty table value drops the last reference. The entry in Tracker clears with
    // the collection that follows, not at this line.
    held = {};
    lua->Collect();
    EXPECT_EQ(Text("return type(Tracker[1])"), "nil");
}

TEST_F(LuaFunctionTest, TablesReadAndWriteRaw) {
    // The __index handler raises an error for any absent key, so a nil from Get("missing") proves
    // that the read bypassed metamethods.
    Run("T = setmetatable({ 10, 20, name = 'n' }, { __index = function() error('no metamethods') end })");
    LuaTable t = *lua->GetGlobal("T").AsTable();
    EXPECT_EQ(t.Length(), 2u);
    EXPECT_EQ(*t.Get(2).AsNumber(), 20);
    EXPECT_TRUE(t.Get("missing").isNil());
    t.Set(3, LuaValue(30));
    EXPECT_EQ(t.Array().size(), 3u);
    // Three array entries (10, 20, 30) and the key name make four pairs, while Length and Array
    // leave the named key out.
    EXPECT_EQ(t.Pairs().size(), 4u);
    EXPECT_EQ(Number("return T[3]"), 30);
}

TEST_F(LuaFunctionTest, AfterTheStateClosesCallsAreSkipped) {
    LuaFunction record = lua->GetFunction("Record");
    std::function<int(int)> square = lua->GetFunction("Square").ToCallback<int(int)>();
    lua->Close();
    EXPECT_FALSE(record.Invoke(1));
    EXPECT_EQ(square(3), 0);
    EXPECT_THAT(LinesOf(LogType::Warning).back().text, HasSubstr("closed Lua state"));
    // Close ended the interpreter but left the wrapper object in place. This destroys the wrapper
    // too, while record and square still exist.
    lua.reset();  // the references outlive the state safely
    EXPECT_FALSE(record.Invoke(1));
    record.Release();
}

}  // namespace
