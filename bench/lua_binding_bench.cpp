// The binding layer's costs: a static host call from Lua through the registry against a raw
// lua_CFunction doing the same work, a property read against a raw __index, and calling a
// script function by dotted name from the host. Each Lua-side benchmark makes 1000 calls
// per iteration, so the time per item is the time per call; compare the pairs' items/s
// (bench/peer_ratios.sh runs the two pairs interleaved with its other rows and prints the
// ratios).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/lua/LuaState.h"

namespace {

using engine::lua::LuaState;

constexpr int kCalls = 1000;

double Add(double a, double b) { return a + b; }

int RawAdd(lua_State* L) {
    lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
    return 1;
}

struct MathClass {};

struct Sprite {
    int value = 7;
};

int RawIndex(lua_State* L) {
    auto* s = static_cast<Sprite*>(lua_touserdata(L, 1));
    const char* key = lua_tostring(L, 2);
    if (key && key[0] == 'v')
        lua_pushinteger(L, s->value);
    else
        lua_pushnil(L);
    return 1;
}

// Runs `loop` (a chunk returning a function of no arguments) once per iteration.
void RunLoop(benchmark::State& state, LuaState& lua, const char* loop) {
    auto fn = (*lua.DoString(loop, "=bench"))[0];
    const auto* f = fn.AsFunction();
    for (auto _ : state) f->Invoke();
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_LuaStaticCallBound(benchmark::State& state) {
    LuaState lua;
    lua.classes().Class<MathClass>("Bench.Math").Function("Add", &Add);
    RunLoop(state, lua,
            "local add = Bench.Math.Add return function() local s = 0 for i = 1, 1000 do s = add(s, i) end end");
}
BENCHMARK(BM_LuaStaticCallBound);

void BM_LuaStaticCallRaw(benchmark::State& state) {
    LuaState lua;
    lua_register(lua.L(), "RawAdd", RawAdd);
    RunLoop(state, lua, "local add = RawAdd return function() local s = 0 for i = 1, 1000 do s = add(s, i) end end");
}
BENCHMARK(BM_LuaStaticCallRaw);

void BM_LuaPropertyReadBound(benchmark::State& state) {
    LuaState lua;
    lua.classes().Class<Sprite>("Bench.Sprite").Constructor<>().Field("value", &Sprite::value);
    RunLoop(state, lua,
            "local o = Bench.Sprite.New() return function() local s = 0 for i = 1, 1000 do s = s + o.value end end");
}
BENCHMARK(BM_LuaPropertyReadBound);

void BM_LuaPropertyReadRaw(benchmark::State& state) {
    LuaState lua;
    lua_State* L = lua.L();
    new (lua_newuserdata(L, sizeof(Sprite))) Sprite();
    lua_newtable(L);
    lua_pushcfunction(L, RawIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "RawSprite");
    RunLoop(state, lua, "local o = RawSprite return function() local s = 0 for i = 1, 1000 do s = s + o.value end end");
}
BENCHMARK(BM_LuaPropertyReadRaw);

void BM_LuaCallFunctionByDottedName(benchmark::State& state) {
    LuaState lua;
    lua.DoString("Game = { Logic = { Tick = function(n) return n + 1 end } }");
    int n = 0;
    for (auto _ : state) {
        auto r = lua.CallFunction("Game.Logic.Tick", n);
        benchmark::DoNotOptimize(r);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LuaCallFunctionByDottedName);

void BM_LuaCallHeldFunction(benchmark::State& state) {
    LuaState lua;
    lua.DoString("Game = { Logic = { Tick = function(n) return n + 1 end } }");
    auto tick = lua.GetFunction("Game.Logic.Tick");
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tick.Evaluate<int>(n++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LuaCallHeldFunction);

}  // namespace
