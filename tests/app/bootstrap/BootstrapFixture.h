/*
 * Starts a whole engine in-process on a clock that moves only through Frames, and collects what it
 * logs. WriteScript fills a temporary package folder, Start builds the engine over it and loads
 * the first scene, and Frames then drives start-up one step at a time. The scripts report through
 * print, so their progress arrives in lines with the host's own messages, and Count and Traces
 * read it back. Scripts have to be written before the frames that load them.
 */
#pragma once
// The host's real start-up on a manual clock: the default first scene (bootstrap and consent
// panel) over a package folder whose scripts print a line at each step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppStartup.h"
#include "app/bootstrap/AppMainManager.h"
#include "app/bootstrap/Privacys.h"
#include "app/bridge/Util.h"
#include "app/host/LuaConst.h"
#include "app/host/LuaManager.h"
#include "log/BaseLogSystem.h"
#include "log/LevelPrint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/lua/LuaState.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// Every callback prints a line beginning "trace: ", the prefix Traces() looks for.
inline const char* kGameScript = R"(
Game = {}
function Game.OnInitOK() print("trace: OnInitOK") end
function Game.OnApplicationFocusOut() print("trace: FocusOut") end
function Game.OnApplicationFocusIn() print("trace: FocusIn") end
function Game.OnApplicationFocus() print("trace: Focus") end
function Game.OnApplicationQuit() print("trace: Quit") end
)";

class BootstrapTest : public ::testing::Test {
protected:
    BootstrapTest() {
        WriteScript("Main.lua", "function Main() print('trace: Main') end");
        WriteScript("Logic/Game.lua", kGameScript);
    }
    // Stop has to run in the destructor body: members are destroyed in reverse order, so lines
    // would otherwise be gone before eng, whose listener appends to it.
    ~BootstrapTest() override { Stop(); }

    // Scripts of the installed package (a player's package folder).
    void WriteScript(const std::string& name, const std::string& code) {
        dir.Write("pkg/StreamingAssets/lua/" + name, code);
    }

    // Stops a running engine first, so a second call is a restart. The data folder and lines are
    // kept, and stored settings such as the consent therefore carry over.
    void Start(engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer) {
        Stop();
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.platform = platform;
        o.profile.packagePath = dir.str() + "/pkg";
        o.profile.persistentDataPath = dir.str() + "/data";
        eng = std::make_unique<engine::Engine>(o);
        // Attached before the scene loads, to catch start-up messages too. The stack is joined to
        // the text so that Count can match either.
        eng->log().messageReceived.AddListener(
            [this](const std::string& t, const std::string& stack, engine::LogType) { lines.push_back(t + stack); });
        corvane::RegisterHostComponents();
        eng->scenes().AddScene(corvane::DefaultFirstScene());
        eng->LoadFirstScene();
    }

    void Stop() {
        // The engine goes before the statics, so whatever its teardown still writes to them is
        // cleared as well.
        eng.reset();
        AppMainManager::ResetStatics();
        Pevrin::Util::ResetCaches();
        LuaConst::Reset();
        com::Log::plugin::log::BaseLogSystem::Reset();
        LevelPrint::level = PrintLevel::Debug;  // scripts may change the threshold
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.0 / 60);
            eng->Step();
        }
    }

    // Starts, accepts the consent panel and runs until the scripts are initialised.
    void StartScripts() {
        Start();
        Frames(1);
        Panel()->Gest();
        // OnInitOK runs in the first of these frames and initialize follows 0.1 s (six frames)
        // later, so eight leave one to spare.
        Frames(8);
        ASSERT_TRUE(AppMainManager::initialize);
    }

    std::shared_ptr<Privacys> Panel() {
        auto o = eng->scenes().Find(AppMainManager::kPanelPath);
        return o ? o->GetComponent<Privacys>() : nullptr;
    }
    std::shared_ptr<AppMainManager> Bootstrap() {
        return eng->scenes().Find("AppMain")->GetComponent<AppMainManager>();
    }

    // Counts matching lines, not occurrences: a line holding part twice adds one.
    size_t Count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> Traces() const {
        std::vector<std::string> t;
        for (auto& l : lines)
            if (l.rfind("trace: ", 0) == 0) t.push_back(l.substr(7));
        return t;
    }

    TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> lines;
};

}  // namespace testing_support
