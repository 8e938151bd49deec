-- The game module: the host calls Game.OnInitOK once the scripts are started. The demo loads
-- a text asset and a scene through the resource manager, plays a clip, and reads the content
-- version from the build configuration.
Game = Game or {}

local function out(s) print("demo: " .. s) end

function Game.OnInitOK()
    out("OnInitOK")
    local rm = AppMainManager.Instance.m_ResMgr
    local snd = AppMainManager.Instance.m_SoundMgr
    Pevrin.Util.LoadBuildConfig("Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", function(map)
        out("content version " .. tostring(map.resVer))
    end)
    rm.LoadResourceAsyncCallBack = function(code, id, result)
        if code == 2 and id == 1 then
            out("asset loaded: " .. result.name .. " \"" .. result.text .. "\"")
            rm:LoadAsset(2, "Assets/Demo/Audio/Beep.wav", nil)
        elseif code == 2 and id == 2 then
            snd:PlayClip(result)
            out("sound played: " .. result.name)
            rm:LoadSceneAsync("Assets/Demo/Scenes/Town.scene", 3, 0)
        elseif code == 6 then
            out("scene loaded: Town, Square " .. tostring(SceneObject.Find("Square") ~= nil))
        end
    end
    rm:LoadAsset(1, "Assets/Demo/Text/Welcome.txt", TextAsset)
end

function Game.OnApplicationFocusOut() out("paused") end
function Game.OnApplicationFocusIn() out("resumed") end
function Game.OnApplicationFocus() end
function Game.OnApplicationQuit() out("quit") end

return Game
