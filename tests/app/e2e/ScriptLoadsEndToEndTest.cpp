// A package built by `corvane pack` and run by `corvane run`: its scripts load an asset, a set
// (asset and audio clip), an unknown path and a scene through Pevrin.ResourceManager, play the
// clip through SoundManager, and print what they received; the test reads the output. The
// update driver reads the package's build configuration through the same manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// `corvane run` driven like a user: asks it to quit, then reads to the end; the exit code.
int Quit(testing_support::ChildProcess& host) {
    host.Send("quit\n");
    host.CloseInput();
    host.ReadToEnd();
    return host.Wait();
}

std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

// A mono 16-bit PCM WAV of `frames` silent samples at 8 kHz.
std::string Wav(uint32_t frames) {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t data = frames * 2;
    return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) +
           u16(16) + "data" + u32(data) + std::string(data, '\0');
}

const char* kGame = R"(
Game = {}
local function out(s) print("e2e: " .. s) end
local function name(o) if o == nil then return "nil" end return o.name end
function Game.OnInitOK()
  local rm = AppMainManager.Instance.m_ResMgr
  local snd = AppMainManager.Instance.m_SoundMgr
  out("host " .. Host.TypeName(rm) .. " " .. Host.TypeName(snd) .. " useBundle " .. tostring(Pevrin.ResourceManager.useBundle)
      .. " initialised " .. tostring(rm.isInitialed))
  out("exists " .. tostring(rm:Exists("Assets\\Demo\\Hello.txt")) .. " " .. tostring(rm:Exists("Assets/Nope.txt")))
  rm.LoadResourceAsyncCallBack = function(...)
    local code, id, result = ...
    if code == 2 and id == 1 then
      out("asset " .. name(result) .. " text " .. result.text)
    elseif code == 2 and id == 2 then
      out("set " .. #result .. " " .. name(result[1]) .. " " .. name(result[2]) .. " " .. Host.TypeName(result[2]))
      snd:ProLoadingSoundAssetBound("sfx/beep", result[2])
      snd:PlayClip(result[2])
      snd:PlayBacksound("music Assets/Demo/Beep.wav", true, result[2])
      out("sound played, effects allowed " .. tostring(snd:CanPlaySoundEffect()))
      rm:LoadSceneAsync("Assets/Demo/Town.scene", 3, 0)
    elseif code == 2 and id == 4 then
      out("missing " .. select('#', ...) .. " " .. name(result))
    elseif code == 100 then
      out("notified " .. code .. " " .. select('#', ...))
    elseif code == 6 then
      out("scene " .. id .. " " .. tostring(SceneObject.Find("Square") ~= nil))
    else
      out("unexpected " .. tostring(code) .. " " .. tostring(id))
    end
  end
  rm:LoadAsset(4, "Assets/Nope.txt", nil)
  out("after unknown load")
  rm:LoadAsset(1, "Assets/Demo/Hello.txt", TextAsset)
  rm:LoadAsset(2, {"Assets/Demo/Hello.txt", "Assets/Demo/Beep.wav"}, nil)
  rm:MemClean()
end
)";

TEST(ScriptLoadsEndToEnd, AssetSetUnknownPathSceneAndSoundFromThePackagesScripts) {
    testing_support::TempDir dir;
    dir.Write("src/pack.json", R"({"buildConfig": "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", "lua": "Lua",
        "bundles": [ { "name": "common", "assets": ["Assets/AppRes", "Assets/Demo/Hello.txt"] },
                     { "name": "audio", "assets": ["Assets/Demo/Beep.wav"], "dependencies": ["common"] },
                     { "name": "town", "assets": ["Assets/Demo/Town.scene"], "dependencies": ["audio"] } ] })");
    dir.Write("src/Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", R"({"appVer": "1.0.0", "resVer": "1"})");
    dir.Write("src/Assets/Demo/Hello.txt", "hello from a bundle");
    dir.Write("src/Assets/Demo/Beep.wav", Wav(800));
    dir.Write("src/Assets/Demo/Town.scene", R"({ "name": "Town", "objects": [ { "name": "Square" } ] })");
    dir.Write("src/settings.json", R"({"secrets": {"scriptArchivePassword": "test-archive"}})");
    dir.Write("src/Lua/Main.lua", "function Main() end");
    dir.Write("src/Lua/Logic/Game.lua", kGame);
    const std::string pack = Binary() + " pack " + dir / "src" + " -o " + dir / "out" + " --settings " +
                             dir / "src/settings.json" + " -q > " + dir / "pack.log" + " 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << dir.Read("pack.log");

    // Bundles arrive from worker threads while frames run unpaced: run until the scene is
    // reported (or the frame limit), then quit.
    testing_support::ChildProcess run({Binary(), "run", "--package", dir / "out/game.apk", "--data-dir", dir / "data",
                                       "--consent", "accept", "--fast", "--frames", "2000000"});
    run.ReadUntil("e2e: scene");
    ASSERT_EQ(Quit(run), 0) << run.transcript;
    const std::string& t = run.transcript;
    auto at = [&](const std::string& s) {
        auto p = t.find("e2e: " + s);
        EXPECT_NE(p, std::string::npos) << "missing \"" << s << "\" in:\n" << t;
        return p;
    };
    at("host Pevrin.ResourceManager SoundManager useBundle true initialised true");
    at("exists true false");
    // The unknown path is reported inside the call: before LoadAsset returned.
    EXPECT_LT(at("missing 3 nil"), at("after unknown load"));
    EXPECT_LT(at("after unknown load"), at("notified 100 1"));  // MemClean: code only, at once
    at("asset Assets/Demo/Hello.txt text hello from a bundle");
    at("set 2 Assets/Demo/Hello.txt Assets/Demo/Beep.wav AudioClip");
    EXPECT_LT(at("sound played, effects allowed true"), at("scene 3 true"));
    EXPECT_EQ(t.find("e2e: unexpected"), std::string::npos) << t;
    // The update driver read the build configuration through the same manager.
    EXPECT_EQ(t.find("cannot be loaded"), std::string::npos) << t;
}

}  // namespace
