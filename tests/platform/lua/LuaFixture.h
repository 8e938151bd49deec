#pragma once
// A real engine on a manual clock with a Lua state made under it, and the engine log caught.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/lua/LuaState.h"
#include "tests/platform/engine/core/EngineFixture.h"

namespace testing_support {

struct LogLine {
    engine::LogType type;
    std::string text;
    std::string stack;
};

class LuaTest : public EngineTest {
protected:
    LuaTest() {
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string& stack, engine::LogType type) {
                logs.push_back({type, text, stack});
            });
        lua = std::make_unique<engine::lua::LuaState>();
    }
    ~LuaTest() override { lua.reset(); }

    // Runs a chunk that must succeed; its results.
    std::vector<engine::lua::LuaValue> Run(const std::string& code) {
        auto r = lua->DoString(code, "=test");
        EXPECT_TRUE(r.has_value()) << lua->lastError();
        return r.value_or(std::vector<engine::lua::LuaValue>{});
    }
    // The chunk's first result as a string ("" when it is not one).
    std::string Text(const std::string& code) {
        auto r = Run(code);
        return !r.empty() && r[0].AsString() ? *r[0].AsString() : std::string();
    }
    double Number(const std::string& code) {
        auto r = Run(code);
        return !r.empty() && r[0].AsNumber() ? *r[0].AsNumber() : -1e300;
    }
    // The message of the error the chunk raises ("" when it runs fine).
    std::string ErrorOf(const std::string& code) {
        auto r = Run("local ok, e = pcall(function() " + code + " end) return ok and '' or tostring(e)");
        return !r.empty() && r[0].AsString() ? *r[0].AsString() : std::string("(no result)");
    }
    std::vector<LogLine> LinesOf(engine::LogType type) const {
        std::vector<LogLine> out;
        for (auto& l : logs)
            if (l.type == type) out.push_back(l);
        return out;
    }

    std::vector<LogLine> logs;
    std::unique_ptr<engine::lua::LuaState> lua;
};

}  // namespace testing_support
