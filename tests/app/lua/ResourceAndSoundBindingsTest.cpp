// Pevrin.ResourceManager and SoundManager as the scripts of a really started host see them:
// placement, field access, the load forms' argument checks, and sound through the null device.
#include "app/sound/SoundManager.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/lua/LuaState.h"
#include "tests/app/bootstrap/BootstrapFixture.h"

using namespace testing_support;

namespace {

// Runs short Lua chunks against a started host and compares the string they return with the
// expected one. The fixture puts a null audio device in place before the host starts, so sound
// requests can be counted by clip name without being heard. Text() carries most checks, and the
// sound test calls a Lua function directly so that it can pass a host clip as an argument. Lua()
// depends on the instance created by StartScripts, so nothing may use it earlier.
class ResourceAndSoundBindingsTest : public BootstrapTest {
protected:
    void SetUp() override {
        // Set before StartScripts, so that the sound manager finds this device from its first use.
        engine::AudioDevice::SetCurrent(device);
        StartScripts();
        ASSERT_TRUE(AppMainManager::initialize);
    }
    // The current device is static state that would outlive the fixture, so it is reset for the
    // next test.
    void TearDown() override { engine::AudioDevice::SetCurrent(nullptr); }
    engine::lua::LuaState& Lua() { return *AppMainManager::Instance->m_LuaMgr->lua; }
    std::string Text(const std::string& code) {
        auto r = Lua().DoString(code, "=test");
        EXPECT_TRUE(r.has_value()) << Lua().lastError();
        // Gives "(none)" for a failed chunk, no result or a first result that is not a string,
        // which is why the chunks wrap booleans in tostring.
        return r && !r->empty() && (*r)[0].AsString() ? *(*r)[0].AsString() : std::string("(none)");
    }
    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
};

}  // namespace

TEST_F(ResourceAndSoundBindingsTest, ManagersAreReachedByTheirScriptNames) {
    EXPECT_EQ(Text("return Host.TypeName(Pevrin.ResourceManager) .. ' ' .. Host.TypeName(SoundManager)"),
              "Pevrin.ResourceManager SoundManager");
    // rawequal ignores any equality metamethod, so both routes must yield the very same Lua value,
    // not two wrappers of one manager.
    EXPECT_EQ(Text("local m = AppMainManager.Instance return tostring(rawequal(m.m_ResMgr, LuaHelper.GetResManager())"
                   " and rawequal(m:GetResourceManager(), m.m_ResMgr) and rawequal(m.m_SoundMgr, "
                   "LuaHelper.GetSoundManager()))"),
              "true");
    // Members of the component base are reachable too.
    EXPECT_EQ(Text("return tostring(LuaHelper.GetSoundManager().enabled)"), "true");
}

TEST_F(ResourceAndSoundBindingsTest, FieldsKeepTheirAccess) {
    // The assignment must raise no error, since Text would report it, and must also leave the
    // value at true.
    EXPECT_EQ(Text("Pevrin.ResourceManager.useBundle = false return tostring(Pevrin.ResourceManager.useBundle)"),
              "true");
    EXPECT_EQ(Text("local rm = LuaHelper.GetResManager() return tostring(rm.isInitialed)"), "true");
    EXPECT_EQ(Text("local rm = LuaHelper.GetResManager() rm.LoadResourceAsyncCallBack = function() end "
                   "local t = type(rm.LoadResourceAsyncCallBack) rm.LoadResourceAsyncCallBack = nil "
                   "return t .. ' ' .. type(rm.LoadResourceAsyncCallBack)"),
              "function nil");
}

TEST_F(ResourceAndSoundBindingsTest, LoadFormsReportUnknownPathsAndRejectNonAssetTypes) {
    // An entry such as "3:nil" is the callback's argument count and its third argument. "host
    // table 0" is the load's own function getting an empty list, and the last 0 is the value that
    // load returned. ForceAsyncEnd runs before the callback is cleared, so pending loads can still
    // report.
    EXPECT_EQ(Text("local rm, got = LuaHelper.GetResManager(), {} "
                   "rm.LoadResourceAsyncCallBack = function(...) got[#got + 1] = select('#', ...) .. ':' .. "
                   "tostring((select(3, ...))) end "
                   "rm:LoadAsset(1, 'Assets/None.txt', nil) rm:LoadAsset(2, {'Assets/None.txt'}, nil) "
                   "local r = rm:LoadAsset('Assets/None.txt', function(objs) got[#got + 1] = 'host ' .. type(objs) .. "
                   "' ' .. #objs end, nil, 0) "
                   "rm:ForceAsyncEnd() rm.LoadResourceAsyncCallBack = nil "
                   "return table.concat(got, ',') .. ' ' .. r"),
              "3:nil,2:nil,host table 0,1:nil 0");
    // pcall catches the error inside the chunk, so Text succeeds and returns the message to
    // search.
    EXPECT_NE(Text("local ok, e = pcall(function() LuaHelper.GetResManager():LoadAsset(1, 'x', SceneObject) end) "
                   "return tostring(e)")
                  .find("SceneObject is not an asset type"),
              std::string::npos);
}

TEST_F(ResourceAndSoundBindingsTest, ScriptsPlaySoundAndTheSettingSilencesOnlyEffects) {
    // Defines a global function, so the same five sound calls can be repeated under both settings.
    Lua().DoString(R"(
function PlayAll(clip)
  local s = LuaHelper.GetSoundManager()
  s:ProLoadingSoundAssetBound("sfx/click", clip)
  s:Play(clip) s:PlayVoice(clip) s:PlayClip(clip) s:PlayVoiceClip(clip)
  s:PlayBacksound("bgm click", true, clip)
  return tostring(s:CanPlaySoundEffect())
end)");
    auto clip = std::make_shared<engine::AudioClip>("click", 1, 100, std::vector<float>(50, 0.0f));
    auto r = Lua().CallFunction("PlayAll", clip);
    ASSERT_TRUE(r && !r->empty());
    EXPECT_EQ(*(*r)[0].AsString(), "true");
    // One each for Play, PlayVoice, PlayClip, PlayVoiceClip and PlayBacksound.
    EXPECT_EQ(device->PlayCount("click"), 5);
    EXPECT_EQ(AppMainManager::Instance->m_SoundMgr->Get("sfx/click"), clip);

    // Drops the five plays counted so far, so that the next count covers the second call alone.
    device->Clear();
    eng->settings().SetInt(SoundManager::kSoundEffectKey, 0);
    r = Lua().CallFunction("PlayAll", clip);
    EXPECT_EQ(*(*r)[0].AsString(), "false");
    EXPECT_EQ(device->PlayCount("click"), 2);  // PlayClip and PlayVoiceClip; the music kept playing
}
