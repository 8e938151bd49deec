/*
 * Drives start-up as a chain of callbacks on one scene object. Enabling checks the stored consent
 * and either starts at once or waits for the panel's accept button; starting adds the long-lived
 * components, then resource initialisation leads to the update driver, whose exit event starts the
 * Lua host and the "Game" module. The static Instance is how the script bridge finds the running
 * host, and the initialize flag holds back life-cycle events until the scripts are up.
 */
#include "app/bootstrap/AppMainManager.h"

#include "app/bootstrap/AppClientDefineConst.h"
#include "app/bootstrap/LoadingUIManager.h"
#include "app/bootstrap/Privacys.h"
#include "app/bridge/Util.h"
#include "app/host/LuaManager.h"
#include "app/sound/SoundManager.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/text/Format.h"
#include "res/script/ResourceManager.h"
#include "services/ads/GroMoreMgr.h"
#include "services/ciphers/DESEncrypt.h"
#include "services/net/AppVerionsMgr.h"
#include "services/net/NetTimersMgr.h"
#include "services/net/ServerMgr.h"
#include "services/publisher/TapMgr.h"

namespace {

engine::Engine& Eng() { return engine::Engine::Current(); }

// True when the call went through, even if the script function returned no values.
bool CallGame(const char* function) { return Pevrin::Util::CallMethod("Game", function, {}).has_value(); }

}  // namespace

void AppMainManager::ResetStatics() {
    initialize = false;
    Instance.reset();
}

void AppMainManager::OnEnable() {
    // Being disabled and enabled again must not start the application twice, so only the first
    // enable counts, even when that one found no panel.
    if (firstEnableDone_) return;
    firstEnableDone_ = true;

    // The default 0 means not yet accepted; Privacys::Gest stores 1.
    const int consent = Eng().settings().GetInt(Privacys::kConsentKey, 0);
    auto panel = Eng().scenes().Find(kPanelPath);
    if (!panel) {
        Eng().log().Error(std::string("AppMainManager: the consent panel \"") + kPanelPath +
                          "\" is missing from the first scene; start-up stops here");
        return;
    }
    if (consent != 0) {
        panel->SetActive(false);
        StartApp();
    } else {
        panel->SetActive(true);
        auto privacys = panel->GetComponent<Privacys>();
        if (!privacys) {
            Eng().log().Error(std::string("AppMainManager: \"") + kPanelPath + "\" has no Privacys component");
        } else {
            // The panel keeps this action, so a weak pointer is captured: a strong one would hold
            // the bootstrap alive through its own panel, and a destroyed one is simply skipped.
            std::weak_ptr<AppMainManager> self = std::static_pointer_cast<AppMainManager>(shared_from_this());
            privacys->SetOkAction([self] {
                if (auto me = self.lock(); me && me->IsAlive()) me->StartApp();
            });
        }
    }
    try {
        DESEncrypt::test();
    } catch (const std::exception& e) {
        // Without a configured key the self-test has nothing to show; start-up goes on.
        Eng().log().Error(std::string("string cipher self-test: ") + e.what());
    }
}

void AppMainManager::StartApp() {
    // Set before Init because Util::CallMethod, Util::LoadBuildConfig and Util::ClearMemory reach
    // the managers through Instance.
    Instance = std::static_pointer_cast<AppMainManager>(shared_from_this());
    Init();
    CheckLog();
}

void AppMainManager::Init() {
    auto& obj = sceneObject();
    obj.DontDestroyOnLoad();
    m_LuaMgr = obj.AddComponent<LuaManager>();
    // The interpreter is made on a helper while the content is brought up to date.
    m_LuaMgr->PrepareAhead();
    m_ResMgr = obj.AddComponent<Pevrin::ResourceManager>();
    m_SoundMgr = obj.AddComponent<SoundManager>();
    m_LoadingMgr = obj.AddComponent<LoadingUIManager>();
    m_NetMgr = obj.AddComponent<NetTimersMgr>();
    obj.AddComponent<AppVerionsMgr>();
    obj.AddComponent<TapMgr>();
    obj.AddComponent<GroMoreMgr>();
    obj.AddComponent<ServerMgr>();
    Eng().application().SetSleepTimeout(engine::kSleepNever);
    Eng().application().SetTargetFrameRate(AppClientDefineConst::GameAppFrameRate);
    // Comes last, as it uses m_ResMgr and sets off the rest of the chain, which relies on the
    // components added above.
    OnResourceInited();
}

bool AppMainManager::CheckLog() {
    Eng().log().SetEnabled(true);
    return true;
}

void AppMainManager::OnResourceInited() {
    std::weak_ptr<AppMainManager> self = std::static_pointer_cast<AppMainManager>(shared_from_this());
    m_ResMgr->Initialize([self] {
        if (auto me = self.lock(); me && me->IsAlive()) me->CheckExtractResource();
    });
}

void AppMainManager::CheckExtractResource() {
    // A repeated callback must not add a second update driver, which would lead to a second run of
    // OnInitialize.
    if (m_UpdateManagerHelper) return;
    m_UpdateManagerHelper = sceneObject().AddComponent<UpdateManagrHelper>();
    std::weak_ptr<AppMainManager> self = std::static_pointer_cast<AppMainManager>(shared_from_this());
    m_UpdateManagerHelper->onUpdateExit.AddListener([self] {
        if (auto me = self.lock(); me && me->IsAlive()) me->OnInitialize();
    });
}

void AppMainManager::OnInitialize() {
    Eng().log().Message(engine::text::Format("OnInitialize start : {0}", 1));
    try {
        StartRoutine(BindLuaInterface());
    } catch (const std::exception& e) {
        Eng().log().Message(engine::text::Format("OnInitialize error : {0}", std::string(e.what())));
    }
}

engine::Routine AppMainManager::BindLuaInterface() {
    m_LuaMgr->BindLuaInterface();
    // Leaving here keeps initialize false, so no event is forwarded and OnDestroy does not close
    // the Lua host.
    if (!m_LuaMgr->InitStart()) {  // logged by the Lua host; the scripts never start
        startFailure = m_LuaMgr->startError;
        co_return;
    }
    const bool gameLoaded = m_LuaMgr->DoFile("Logic/Game");
    // Copied at once, because the OnInitOK call below uses the same manager and could replace its
    // last error.
    const std::string gameError = gameLoaded ? "" : m_LuaMgr->lastError();
    // Called even when "Logic/Game" did not load. A failure is only recorded: the wait still runs
    // and initialize still becomes true.
    if (!CallGame("OnInitOK")) {
        startFailure = m_LuaMgr->CallFailure("Game.OnInitOK");
        if (!gameLoaded) startFailure += " (\"Logic/Game\" did not load: " + gameError + ")";
    }
    co_await engine::WaitForSeconds{0.1};
    initialize = true;
}

void AppMainManager::OnApplicationQuit() {
    if (!initialize) return;
    Eng().log().Message("~Application ending after " + engine::text::Format("{0}", Eng().time().time()) + " seconds");
    CallGame("OnApplicationQuit");
}

void AppMainManager::OnApplicationPause(bool paused) {
    if (!initialize) return;
    // Pause and resume reach the scripts under focus names: paused true calls
    // Game.OnApplicationFocusOut, false calls Game.OnApplicationFocusIn. Real focus changes call
    // OnApplicationFocus without passing the flag.
    CallGame(paused ? "OnApplicationFocusOut" : "OnApplicationFocusIn");
}

void AppMainManager::OnApplicationFocus(bool) {
    if (!initialize) return;
    CallGame("OnApplicationFocus");
}

void AppMainManager::OnDestroy() {
    if (initialize && m_LuaMgr && m_LuaMgr->IsAlive() && m_LuaMgr->lua) m_LuaMgr->Close();
}
