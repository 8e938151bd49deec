#pragma once
// A real engine on a manual clock (web requests answered by hand) with a Lua state made under
// it, the engine types and the services' classes registered as the host registers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/web/FakeWebBackend.h"
#include "platform/lua/LuaState.h"
#include "services/lua/ServicesBindings.h"
#include "tests/support/TempDir.h"

namespace services_lua_test {

class ServicesLuaTest : public ::testing::Test {
protected:
    ServicesLuaTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.platform = engine::RuntimePlatform::Android;
        o.profile.persistentDataPath = dir.str();
        eng = std::make_unique<engine::Engine>(o);
        web = std::make_shared<engine::web::FakeWebBackend>(eng->mainThread());
        eng->SetWebBackend(web);
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType) { logs.push_back(text); });
        lua = std::make_unique<engine::lua::LuaState>();
        auto& classes = lua->classes();
        engine::lua::BindObject(classes);
        engine::lua::BindComponent(classes);
        engine::lua::BindSceneObject(classes);
        using namespace corvane::services;
        for (auto bind : {BindMD5ToolsMgr, BindNetTimersMgr, BindGroMoreMgr, BindTapMgr, BindWordFilter,
                          BindAppVerionsMgr, BindServerMgr, BindDateTime})
            bind(classes);
    }
    ~ServicesLuaTest() override {
        lua.reset();
        eng.reset();
    }

    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Runs a chunk that must succeed; its results.
    std::vector<engine::lua::LuaValue> Run(const std::string& code) {
        auto r = lua->DoString(code, "=test");
        EXPECT_TRUE(r.has_value()) << lua->lastError();
        return r.value_or(std::vector<engine::lua::LuaValue>{});
    }
    // The chunk's first result as a string ("(not a string)" when it is not one).
    std::string Text(const std::string& code) {
        auto r = Run(code);
        return !r.empty() && r[0].AsString() ? *r[0].AsString() : std::string("(not a string)");
    }
    // The message of the error the code raises ("" when it runs fine).
    std::string ErrorOf(const std::string& code) {
        return Text("local ok, e = pcall(function() " + code + " end) return ok and '' or tostring(e)");
    }

    testing_support::TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::web::FakeWebBackend> web;
    std::unique_ptr<engine::lua::LuaState> lua;
    std::vector<std::string> logs;
};

}  // namespace services_lua_test
