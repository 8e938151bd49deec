-- The game module: the host calls Game.OnInitOK once the scripts are started. The demo loads
-- a text asset and a scene through the resource manager, plays a clip, reads the content
-- version from the build configuration, counts its visits in the settings store and shows them
-- on the town's sign. In the scene it fills the scroll list with a thousand rows, jumps to row
-- 501, and then plays a tween sequence on the sign. The scene also has a
-- button that logs its clicks.
Game = Game or {}

-- Localised texts for the host's screens: the host calls DictManager.ParseText(key) and shows
-- the first value returned; an unknown key returns nothing and the text stays as authored.
DictManager = DictManager or {}
local words = { ["main.title"] = "仙途 · 主界面" }
function DictManager.ParseText(key) return words[key] end

local function out(s) print("demo: " .. s) end

function Game.OnInitOK()
    out("OnInitOK")
    local _, filtered = WordFilter.filter("来赌场玩")  -- the host's default word list
    out("word filter: " .. filtered)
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
        elseif code == 6 and id == 4 then
            -- Its components wake at the next frame's start: look at it a moment later.
            TweenManager.NewSequence():AppendInterval(0.05):AppendCallback(Game.ShowMainScreen)
        elseif code == 6 then
            out("scene loaded: Town, Square " .. tostring(SceneObject.Find("Square") ~= nil))
            rm:LoadSceneAsync("Assets/Demo/Scenes/Main.scene", 4, 1)  -- the main screen, over the town
            Game.ShowVisits()
            Game.ShowList()
            -- The button at the bottom-left of the screen says so when it is clicked.
            local hooks = SceneObject.Find("Canvas"):AddComponent("LuaBehaviour")
            hooks:AddClick(SceneObject.Find("Canvas/Play"), function(go) out("clicked: " .. go.name) end)
        end
    end
    rm:LoadAsset(1, "Assets/Demo/Text/Welcome.txt", TextAsset)
end

-- The host's main screen (panels, radar chart, page view) sits over the town; its title asks
-- DictManager.ParseText for its words.
function Game.ShowMainScreen()
    local main = SceneObject.Find("MainCanvas/Main")
    out("main screen: " .. main:FindChild("Title"):GetComponent("Text").text .. ", coins " ..
        main:FindChild("Coins/YuanBao"):GetComponent("Text").text .. " / " ..
        main:FindChild("Coins/TongQian"):GetComponent("Text").text)
    local banner = main:FindChild("Banner"):GetComponent("PageView")
    banner.OnPageChanged = function(i) out("main screen: banner page " .. i) end
    banner:pageTo(1)
end

-- The visit count lives in the settings store (durable at once); the sign is a label of the
-- town scene. Effects stay on unless the player turned them off (the host reads the switch).
function Game.ShowVisits()
    local visits = SettingsStore.GetInt("Demo_Visits", 0) + 1
    SettingsStore.SetInt("Demo_Visits", visits)
    if not SettingsStore.HasKey("Corvane_SoundEffect") then SettingsStore.SetInt("Corvane_SoundEffect", 1) end
    local sign = SceneObject.Find("Canvas/Sign"):GetComponent("Text")
    sign.text = "Town - visit " .. visits
    out("label: " .. sign.text .. ", effects " .. tostring(AppMainManager.Instance.m_SoundMgr:CanPlaySoundEffect()))
end

-- A thousand rows through the few recycled cell views that fit in the list's view.
function Game.ShowList()
    local rows = {}
    for i = 1, 1000 do rows[i] = "Row " .. i end
    local list = SceneObject.Find("Canvas/List"):GetComponent("Scroller")
    list:SetDelegate(ScrollerAdapter.New(
        function(scroller) return #rows end,
        function(scroller, dataIndex) return 60 end,
        function(scroller, dataIndex, cellIndex)
            local cell = scroller:GetCellView("row", function()
                local row = SceneObject.Create("Row")
                row:AddComponent("RectTransform")
                row:AddComponent("Text")
                return row:AddComponent("CellView")
            end)
            cell:GetComponent("Text").text = rows[dataIndex + 1]
            return cell
        end))
    list:JumpToDataIndex(500, 0, 0, 0.3, Ease.OutQuad, function()
        local shown = list.activeCellViews
        out("list: " .. list.numberOfCells .. " rows, rows " .. (list.startDataIndex + 1) .. "-" ..
            (list.endDataIndex + 1) .. " shown in " .. (#shown + list.recycledCount) .. " cell views, first \"" ..
            shown[1]:GetComponent("Text").text .. "\"")
        Game.PlayTween()
    end)
end

-- A sequence on the sign: up, then bigger, with a counter running beside it.
function Game.PlayTween()
    local sign = SceneObject.Find("Canvas/Sign")
    local counter = 0
    local steps = {}
    local s = TweenManager.NewSequence()
    s:Append(TweenManager.LocalMove(sign, Vector3.New(0, 120, 0), 0.3):SetEase(Ease.OutQuad))
     :AppendCallback(function() steps[#steps + 1] = "moved" end)
     :Append(TweenManager.Scale(sign.transform, Vector3.New(1.5, 1.5, 1.5), 0.2))
     :Join(TweenManager.To(function() return counter end, function(v) counter = v end, 100, 0.2))
     :OnComplete(function()
        steps[#steps + 1] = "grew"
        out("tween: sign " .. table.concat(steps, ", ") .. " over " .. s.position .. " s to " ..
            tostring(sign.transform.localPosition) .. " at scale " .. tostring(sign.transform.localScale) ..
            ", counter " .. math.floor(counter + 0.5))
        TweenManager.Scale(sign, 1.2, 1.2, 1.2, 0.1):SetLoops(-1, LoopType.Yoyo)
            :OnStepComplete(function(n)
                if n == 4 then out("tween: sign pulsed back and forth " .. n .. " times") TweenManager.Kill(sign) end
            end)
     end)
end

function Game.OnApplicationFocusOut() out("paused") end
function Game.OnApplicationFocusIn() out("resumed") end
function Game.OnApplicationFocus() end
function Game.OnApplicationQuit() out("quit") end

return Game
