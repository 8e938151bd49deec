#pragma once
// The bootstrap: the first host code that runs. Behind a one-time privacy consent it creates
// the long-lived host components on its own scene object, lets the resource manager and the
// update driver prepare the content, starts the Lua host and hands control to the script
// module "Game". Afterwards it forwards quit, pause and focus to "Game".
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class LuaManager;
class SoundManager;
class LoadingUIManager;
class NetTimersMgr;
class UpdateManagrHelper;
namespace Pevrin {
class ResourceManager;
}

class AppMainManager : public engine::Component {
public:
    // True 0.1 s after "OnInitOK" of "Game" was called; until then no life-cycle event is
    // forwarded and destruction leaves the Lua host open.
    static inline bool initialize = false;
    static inline std::shared_ptr<AppMainManager> Instance;

    std::shared_ptr<UpdateManagrHelper> m_UpdateManagerHelper;
    std::shared_ptr<LuaManager> m_LuaMgr;
    std::shared_ptr<Pevrin::ResourceManager> m_ResMgr;
    std::shared_ptr<SoundManager> m_SoundMgr;
    std::shared_ptr<LoadingUIManager> m_LoadingMgr;
    std::shared_ptr<NetTimersMgr> m_NetMgr;

    // Why the scripts did not start ("Main.lua" missing or failing, Game.OnInitOK missing or
    // raising); empty while they start. Start-up logs it and goes on as before; the command
    // line reads it to end a run with a failure.
    std::string startFailure;

    std::shared_ptr<Pevrin::ResourceManager> GetResourceManager() const { return m_ResMgr; }
    std::shared_ptr<LuaManager> GetLuaManager() const { return m_LuaMgr; }
    std::shared_ptr<SoundManager> GetSoundManager() const { return m_SoundMgr; }

    void StartApp();
    void Init();
    bool CheckLog();
    void OnResourceInited();
    void CheckExtractResource();
    void OnInitialize();
    engine::Routine BindLuaInterface();

    void OnEnable() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // Forgets the statics (a new engine in tests).
    static void ResetStatics();

    static constexpr const char* kPanelPath = "Canvas/CommonUIParents/PrivacysUI";

private:
    bool firstEnableDone_ = false;
};
