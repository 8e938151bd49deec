// The whole script-facing interface, kind by kind, as the scripts of a really started host see
// it: every case is a Lua chunk that asserts; a failed assert names the case and the line.
#include <string>
#include <vector>

#include "app/lua/BuildConfigMapConverter.h"
#include "app/sound/SoundManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/ui/DropdownOption.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/LuaState.h"
#include "tests/app/bootstrap/BootstrapFixture.h"

using namespace testing_support;

namespace {

// Helpers every case may use.
const char* kPrelude = R"lua(
function expectError(fn, part)
  local ok, e = pcall(fn)
  assert(not ok, "expected an error containing '" .. part .. "'")
  assert(tostring(e):find(part, 1, true), "the error '" .. tostring(e) .. "' lacks '" .. part .. "'")
end
function near(a, b) return math.abs(a - b) < 1e-3 end
-- A component added by type name to a new scene object, checked for what every component has:
-- its base members, one Lua value per host object, == and its text form.
function component(typeName, objectName)
  local go = SceneObject.Create(objectName or typeName .. "Host")
  local c = go:AddComponent(typeName)
  assert(c ~= nil, typeName .. " was not added")
  assert(c == go:GetComponent(typeName) and rawequal(c, go:GetComponent(typeName)), typeName .. " equality")
  assert(tostring(c) == go.name .. " (" .. typeName .. ")", "text form " .. tostring(c))
  assert(c.enabled == true and c.sceneObject == go and c:GetInstanceID() > 0, typeName .. " base members")
  assert(c.transform == go.transform, typeName .. " transform")
  return c, go
end
)lua";

// One row of the table below, made of plain pointers to string literals, so it owns nothing.
struct Case {
    // Used twice: as the trace label and as the Lua chunk name, so a failed assert shows it in
    // front of the line number.
    const char* kind;
    // A complete chunk in a raw literal, so escapes reach Lua undecoded. The "\0" in the File case
    // is two characters here and becomes one zero byte only in Lua, so it does not end this string
    // early.
    const char* code;
};

// Names and placement: every kind is a global class table that GetType finds.
const char* kEveryName[] = {
    // language library
    "DateTime", "File", "TextList", "IntList", "DropdownOption", "OptionList", "SceneObjectList",
    // engine core
    "Object", "Component", "Transform", "RectTransform", "RectUtility", "Rect", "Vector2", "Vector3", "Vector4",
    "Quaternion", "Color", "SceneObject", "Camera", "AudioSource", "AudioClip", "AudioType", "Application", "Time",
    "DeviceInfo", "Texture2D", "Sprite", "TextAsset", "Screen", "Animator", "AnimatorStateInfo", "Input", "KeyCode",
    "ForceMode", "Resources", "ObjectTemplate", "Canvas", "CanvasGroup", "SettingsStore", "RuntimePlatform",
    "SystemLanguage", "GuiUtility", "WebForm",
    // interface toolkit
    "Graphic", "Text", "Slider", "SliderEvent", "Image", "RawImage", "Raycaster", "Toggle", "ToggleEvent", "Selectable",
    "ScrollMovement", "InputField", "InputSubmitEvent", "UiEventBase", "UiEvent", "UiEventReal", "UiEventText",
    "EventData", "PointerEventData", "Scene"};

// The cases share one Lua state and run in this order with no frame between them. Locals end with
// their chunk, but globals stay: hero, cameraFrames and lowMemoryCalls are read again after the
// loop. A case that changes shared state has to put it back if later checks depend on it. The Time
// case restores timeScale to 1, because at 0.5 the 40 later frames would give only a third of a
// second of scaled time, less than the half second the Jump state lasts.
const Case kCases[] = {
    // ---- language library
    {"File", R"lua(
      local p = TEMP .. "/notes.txt"
      File.WriteAllText(p, "one") File.AppendAllText(p, " two")
      assert(File.Exists(p) and File.ReadAllText(p) == "one two")
      File.WriteAllBytes(p, "a\0b") assert(#File.ReadAllBytes(p) == 3)
      File.Delete(p) assert(not File.Exists(p))
      expectError(function() File.ReadAllText(TEMP .. "/none.txt") end, "none.txt"))lua"},
    {"DateTime", R"lua(
      local d = DateTime.New(2024, 2, 28, 23, 59, 30)
      assert(tostring(d:AddSeconds(60)) == "2024-02-29 00:00:30" and d.DayOfWeek == 3)
      assert(DateTime.Compare(d, DateTime.MaxValue) < 0 and d == DateTime.New(2024, 2, 28, 23, 59, 30))
      assert(DateTime.Now().year >= 2024 and DateTime.DaysInMonth(2023, 2) == 28)
      expectError(function() DateTime.New(2023, 2, 29, 0, 0, 0) end, "2023-2-29 0:0:0 does not exist")
      expectError(function() d.year = 1 end, "read-only"))lua"},
    {"TextList", R"lua(
      local l = TextList.New({"pear", "apple"}) l:Add("fig")
      assert(l.Count == 3 and l:Get(0) == "pear")
      l:Sort(function(a, b) return a < b and -1 or (a > b and 1 or 0) end)
      assert(table.concat(l:ToArray(), ",") == "apple,fig,pear")
      assert(l:Find(function(s) return s:sub(1, 1) == "f" end) == "fig")
      assert(l:FindIndex(function(s) return s == "pear" end) == 2)
      assert(l:RemoveAll(function(s) return #s == 3 end) == 1)
      local seen = {} l:ForEach(function(s) seen[#seen + 1] = s end) assert(#seen == 2)
      expectError(function() l:Get(5) end, "list index 5")
      expectError(function() l.Count = 1 end, "read-only")
      assert(TextList.New().Count == 0))lua"},
    {"DropdownOption", R"lua(
      local a, b = DropdownOption.New("Sword", "icon_sword"), DropdownOption.New("Sword", "icon_sword")
      assert(a == b and not rawequal(a, b) and tostring(a) == "Sword" and a.image == "icon_sword")
      a.text = "Axe" assert(a.text == "Axe" and a ~= b))lua"},
    {"OptionList", R"lua(
      local l = OptionList.New({DropdownOption.New("b"), DropdownOption.New("a")})
      l:Sort(function(x, y) return x.text < y.text and -1 or 1 end)
      assert(l:Get(0).text == "a")
      assert(l:Find(function(o) return o.text == "b" end).text == "b"))lua"},
    {"SceneObjectList", R"lua(
      local x, y = SceneObject.Create("X"), SceneObject.Create("Y")
      local l = SceneObjectList.New() l:Add(y) l:Add(x)
      l:Sort(function(a, b) return a.name < b.name and -1 or 1 end)
      assert(l:Get(0) == x and l:Find(function(o) return o.name == "Y" end) == y))lua"},
    // ---- engine core
    {"Vectors", R"lua(
      local v = Vector3.New(1, 2, 3) v.x = 4
      assert(v.x == 4 and v == Vector3.New(4, 2, 3) and tostring(v) == "(4.00, 2.00, 3.00)")
      assert(near(Vector3.New(3, 4).magnitude, 5) and Vector3.Add(v, Vector3.one) == Vector3.New(5, 3, 4))
      assert(Vector3.Dot(Vector3.right, Vector3.up) == 0 and Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward)
      expectError(function() Vector3.zero = v end, "read-only")
      expectError(function() v.magnitude = 1 end, "read-only")
      assert(Vector2.New(1, 2) == Vector2.New(1, 2) and near(Vector2.Distance(Vector2.zero, Vector2.New(3, 4)), 5))
      local w = Vector4.New(1, 2, 3, 4) w.w = 5 assert(w == Vector4.New(1, 2, 3, 5)))lua"},
    {"Quaternion", R"lua(
      local q = Quaternion.Euler(10, 20, 30) local e = q.eulerAngles
      assert(near(e.x, 10) and near(e.y, 20) and near(e.z, 30), tostring(e))
      assert(Quaternion.identity == Quaternion.New(0, 0, 0, 1))
      assert(near(Quaternion.Angle(Quaternion.identity, Quaternion.Euler(0, 90, 0)), 90))
      local r = Quaternion.Euler(0, 0, 90):Rotate(Vector3.right) assert(near(r.y, 1) and near(r.x, 0)))lua"},
    {"Color and Rect", R"lua(
      local c = Color.New(1, 0, 0) assert(c == Color.red and c.a == 1 and tostring(c) == "#FF0000FF")
      assert(Color.FromHex("#00FF0080").g == 1)
      expectError(function() Color.FromHex("green") end, "not #RRGGBB")
      local r = Rect.New(0, 0, 10, 20) r.width = 30
      assert(r.xMax == 30 and r:Contains(Vector2.New(5, 5)) and not r:Contains(Vector2.New(40, 5)))
      expectError(function() r.xMax = 1 end, "Rect.xMax is read-only"))lua"},
    {"Transform", R"lua(
      local parent, child = SceneObject.Create("Parent"), SceneObject.Create("Child")
      child.transform:SetParent(parent.transform)
      assert(parent.transform.childCount == 1 and parent.transform:GetChild(0) == child.transform)
      assert(child.transform.parent == parent.transform and parent.transform:Find("Child") == child.transform)
      parent.transform.localPosition = Vector3.New(10, 0, 0)
      child.transform.localPosition = Vector3.New(1, 2, 3)
      assert(child.transform.position == Vector3.New(11, 2, 3))
      child.transform.localRotation = Quaternion.Euler(0, 90, 0)
      assert(near(child.transform.localEulerAngles.y, 90))
      child.transform:Translate(Vector3.New(0, 1, 0)) assert(child.transform.localPosition.y == 3)
      assert(tostring(child.transform) == "Child (Transform)")
      expectError(function() child.transform.childCount = 3 end, "read-only"))lua"},
    {"RectTransform and RectUtility", R"lua(
      local canvas = component("Canvas", "UiRoot")
      local rt, go = component("RectTransform", "Panel")
      go.transform:SetParent(canvas.transform)
      rt.sizeDelta = Vector2.New(200, 100)
      assert(rt.rect.width == 200 and rt.size == Vector2.New(200, 100))
      assert(RectUtility.ContainsScreenPoint(rt, Vector2.New(Screen.width / 2, Screen.height / 2)))
      assert(not RectUtility.ContainsScreenPoint(rt, Vector2.New(0, 0)))
      local local_ = RectUtility.ScreenPointToLocalPoint(rt, Vector2.New(Screen.width / 2 + 5, Screen.height / 2))
      assert(near(local_.x, 5) and near(local_.y, 0))
      local n = 0 RectUtility.ForEachRect(rt, function(r) n = n + 1 end) assert(n == 1)
      expectError(function() rt.rect = Rect.New(0, 0, 1, 1) end, "read-only"))lua"},
    {"SceneObject", R"lua(
      local go = SceneObject.Create("Crate")
      assert(go.name == "Crate" and go.activeSelf and tostring(go):find("Crate"))
      go:SetActive(false) assert(not go.activeInHierarchy)
      expectError(function() go.activeSelf = true end, "read-only")
      expectError(function() go:AddComponent("NoSuchThing") end, "NoSuchThing")
      Object.Destroy(go) assert(Host.IsNull(go)))lua"},
    {"Camera", R"lua(
      local cam = component("Camera", "MainCamera")
      assert(Camera.main == cam and cam.orthographicSize == 5)
      cam.orthographicSize = 10
      local w = cam:ScreenToWorldPoint(Vector3.New(Screen.width / 2, Screen.height, 0))
      assert(near(w.y, 10), tostring(w))
      local s = cam:WorldToScreenPoint(w) assert(near(s.y, Screen.height))
      cameraFrames = 0 cameraToken = cam:AddPreRender(function(c) if c == cam then cameraFrames = cameraFrames + 1 end end)
      expectError(function() Camera.main = cam end, "read-only"))lua"},
    {"Audio kinds", R"lua(
      assert(AudioType.Wav == 1 and AudioType.OggVorbis == 2)
      expectError(function() AudioType.Wav = 5 end, "read-only")
      local src = SceneObject.Create("Speaker"):AddComponent("AudioSource")
      src.volume = 0.5 assert(near(src.volume, 0.5) and not src.isPlaying and tostring(src) == "Speaker (AudioSource)"))lua"},
    {"Application", R"lua(
      assert(Application.platform == RuntimePlatform.LinuxPlayer and not Application.isMobilePlatform)
      assert(Application.systemLanguage == SystemLanguage.ChineseSimplified and SystemLanguage.English == 2)
      assert(type(Application.dataPath) == "string" and Application.version == "1.0.0")
      Application.targetFrameRate = 30 assert(Application.targetFrameRate == 30) Application.targetFrameRate = 60
      expectError(function() Application.platform = 1 end, "read-only")
      local got = {}
      local t = Application.AddLogListener(function(text, stack, kind) got[#got + 1] = text end)
      print("heard by the listener") Application.RemoveLogListener(t) print("not heard")
      assert(#got == 1 and got[1] == "heard by the listener")
      local id Application.RequestAdvertisingIdentifierAsync(function(i, tracking, err) id = i end)
      assert(id == DeviceInfo.deviceUniqueIdentifier and #id > 0)
      lowMemoryCalls = 0 Application.AddLowMemoryListener(function() lowMemoryCalls = lowMemoryCalls + 1 end))lua"},
    {"Time and Screen", R"lua(
      assert(Time.frameCount > 0 and Time.time > 0 and Time.deltaTime > 0 and Time.unscaledTime > 0)
      Time.timeScale = 0.5 assert(Time.timeScale == 0.5) Time.timeScale = 1
      expectError(function() Time.deltaTime = 1 end, "read-only")
      assert(Screen.width == 1280 and Screen.height == 720)
      Screen.sleepTimeout = Screen.NeverSleep assert(Screen.sleepTimeout == -1)
      assert(GuiUtility.ScreenToGuiPoint(Vector2.New(10, 700)) == Vector2.New(10, 20))
      assert(DeviceInfo.operatingSystem == "LinuxPlayer" and DeviceInfo.deviceType == "Desktop"))lua"},
    {"Texture2D and Sprite", R"lua(
      assert(TEXTURE.width == 2 and TEXTURE.height == 1)
      assert(TEXTURE:GetPixel(1, 0) == Color.New(0, 0, 1, 1))
      local s = Sprite.Create(TEXTURE, Rect.New(0, 0, 1, 1))
      assert(s.texture == TEXTURE and s.rect.width == 1 and s.pivot == Vector2.New(0.5, 0.5))
      expectError(function() Sprite.Create(TEXTURE, Rect.New(0, 0, 3, 1)) end, "outside the texture"))lua"},
    {"Animator", R"lua(
      local a = component("Animator", "Hero")
      a:AddState("Idle", 1, true) a:AddState("Jump", 0.5, false)
      assert(a:GetCurrentAnimatorStateInfo(0):IsName("Idle"))
      a:Play("Jump") a:SetBool("grounded", true) a:SetInteger("combo", 3)
      assert(a:GetBool("grounded") and a:GetInteger("combo") == 3)
      expectError(function() a:Play("Fly") end, "no state named \"Fly\"")
      hero = a)lua"},
    {"Input and KeyCode", R"lua(
      assert(KeyCode.A == 1 and KeyCode.Space ~= nil)
      assert(Input.GetKeyDown(KeyCode.Space) and Input.GetKey(KeyCode.Space) and Input.anyKeyDown)
      assert(not Input.GetKeyDown(KeyCode.A))
      expectError(function() Input.anyKey = true end, "read-only"))lua"},
    {"ForceMode and ScrollMovement", R"lua(
      assert(ForceMode.Force == 0 and ForceMode.Impulse == 2 and ScrollMovement.Clamped == 2))lua"},
    {"Resources", R"lua(
      local a, b = Resources.Instantiate(TEMPLATE, nil), TEMPLATE:Instantiate(nil)
      assert(a.name == "Chest" and b.name == "Chest" and a ~= b and a:GetComponent("Text").text == "gold")
      assert(Resources.Instantiate(SceneObject.Create("NotATemplate"), nil) == nil)
      assert(Resources.Load("Assets/Not/Loaded.txt") == nil)
      Resources.UnloadUnusedAssets())lua"},
    {"Canvas and CanvasGroup", R"lua(
      local canvas = component("Canvas", "Hud")
      canvas.sortOrder = 3 assert(canvas.sortOrder == 3 and canvas.isRootCanvas)
      local g = component("CanvasGroup", "HudGroup")
      g.alpha = 2 assert(g.alpha == 1) g.interactable = false assert(not g.interactable))lua"},
    {"SettingsStore", R"lua(
      SettingsStore.SetInt("coins", 12) SettingsStore.SetString("name", "Ada") SettingsStore.SetFloat("vol", 0.25)
      assert(SettingsStore.GetInt("coins") == 12 and SettingsStore.GetString("name") == "Ada")
      assert(SettingsStore.GetFloat("vol") == 0.25 and SettingsStore.GetInt("none", 7) == 7)
      assert(SettingsStore.HasKey("coins")) SettingsStore.DeleteKey("coins") assert(not SettingsStore.HasKey("coins")))lua"},
    {"WebForm", R"lua(
      local f = WebForm.New() f:AddField("user", "ada") f:AddField("n", 3)
      assert(f.count == 2 and f.fields[2][1] == "n" and f.fields[2][2] == "3"))lua"},
    // ---- interface toolkit
    {"Text", R"lua(
      local t = component("Text", "Label")
      t.text = "Hello" t.fontSize = 20 t.color = Color.blue
      assert(t.text == "Hello" and t.fontSize == 20 and t.color == Color.blue and t.raycastTarget))lua"},
    {"Slider and SliderEvent", R"lua(
      local s = component("Slider", "Volume")
      local got = {}
      local token = s.onValueChanged:AddListener(function(v) got[#got + 1] = v end)
      s.value = 0.5 s.value = 0.5 s:SetValueWithoutNotify(0.7)
      assert(#got == 1 and got[1] == 0.5 and near(s.value, 0.7))
      assert(s.onValueChanged.ListenerCount == 1) s.onValueChanged:RemoveListener(token)
      assert(s.onValueChanged.ListenerCount == 0 and s.interactable)
      s.maxValue = 10 s.wholeNumbers = true s.value = 3.4 assert(s.value == 3))lua"},
    {"Image, RawImage and Raycaster", R"lua(
      local canvas, root = component("Canvas", "Pick")
      local caster = root:AddComponent("Raycaster")
      local img, go = component("Image", "Button")
      go.transform:SetParent(root.transform) go:AddComponent("RectTransform")
      img.fillAmount = 2 assert(img.fillAmount == 1) img.sprite = "icons/ok" assert(img.sprite == "icons/ok")
      local hits = caster:Raycast(Vector2.New(Screen.width / 2, Screen.height / 2))
      assert(#hits == 1 and hits[1] == img)
      img.raycastTarget = false assert(#caster:Raycast(Vector2.New(Screen.width / 2, Screen.height / 2)) == 0)
      local raw = component("RawImage", "Picture")
      raw.texture = TEXTURE raw.uvRect = Rect.New(0, 0, 0.5, 1)
      assert(raw.texture == TEXTURE and raw.uvRect.width == 0.5))lua"},
    {"Toggle, ToggleEvent and Selectable", R"lua(
      local t = component("Toggle", "Music")
      local states = {}
      t.onValueChanged:AddListener(function(on) states[#states + 1] = tostring(on) end)
      t.isOn = true t.isOn = false
      assert(table.concat(states, ",") == "true,false")
      t.interactable = false assert(not t:IsInteractable())
      local s = component("Selectable", "Plain") assert(s.interactable and not s:Press()))lua"},
    {"InputField and InputSubmitEvent", R"lua(
      local f = component("InputField", "NameField")
      f.characterLimit = 3
      f.onValidateInput = function(text, pos, ch) return ch == 33 and 0 or string.byte(string.upper(string.char(ch))) end
      f:Append("a!bcd")
      assert(f.text == "ABC", f.text)
      local sent f.onSubmit:AddListener(function(text) sent = text end) f:Submit() assert(sent == "ABC"))lua"},
    {"Interface events", R"lua(
      local calls = {}
      local e, r, t = UiEvent.New(), UiEventReal.New(), UiEventText.New()
      e:AddListener(function() calls[#calls + 1] = "none" end)
      r:AddListener(function(v) calls[#calls + 1] = tostring(v) end)
      local tok = t:AddListener(function(s) calls[#calls + 1] = s end)
      e:Invoke() r:Invoke(1.5) t:Invoke("hi") t:RemoveListener(tok) t:Invoke("gone")
      assert(table.concat(calls, ",") == "none,1.5,hi")
      e:RemoveAllListeners() assert(e.ListenerCount == 0)
      local sub = InputSubmitEvent.New() sub:AddListener(function(s) calls[#calls + 1] = "submit " .. s end)
      sub:Invoke("x") assert(calls[#calls] == "submit x"))lua"},
    {"Event data", R"lua(
      local d = PointerEventData.New() d.position = Vector2.New(3, 4) d.button = 1
      assert(d.position.y == 4 and d.button == 1 and d.delta == Vector2.zero)
      local e = EventData.New() assert(not e.used) e:Use() assert(e.used)
      expectError(function() e.used = false end, "read-only"))lua"},
    {"Scene", R"lua(
      local s = Scene.GetActive()
      assert(s.name == "Boot" and s.isLoaded and s.rootCount > 0 and s == Scene.GetActive())
      local names = {} for _, o in ipairs(s:GetRootSceneObjects()) do names[o.name] = true end
      assert(names.Canvas and tostring(s) == "Boot"))lua"},
};

// Adds to the started host what the Lua cases take for granted: the prelude's helper functions and
// the globals TEMP, TEXTURE and TEMPLATE. GoogleTest builds a new fixture for each test, so play
// counts in the device start from zero every time.
class ScriptInterfaceTest : public BootstrapTest {
protected:
    // The order matters: device, host, helpers, then globals, since the last two need a live Lua
    // state. A failed ASSERT here is fatal, and GoogleTest then skips the test body.
    void SetUp() override {
        // Goes in before the host starts, so that no sound request made during start-up can look
        // for a device that is not there.
        engine::AudioDevice::SetCurrent(device);
        StartScripts();
        // Ends the set-up here if the managers did not finish starting, which gives a clearer
        // failure than a string of Lua errors.
        ASSERT_TRUE(AppMainManager::initialize);
        // The prelude's functions are Lua globals, not locals, so they remain visible to every
        // chunk run later in this state.
        ASSERT_TRUE(Run(kPrelude));
        // The File case creates, appends to and deletes its notes in this directory, which comes
        // from the base fixture.
        Lua().SetGlobal("TEMP", engine::lua::LuaValue(dir.str()));
        // Two pixels in one row at four bytes each, so the vector must hold 2 * 1 * 4 = 8 values.
        // The Texture2D case reads the second pixel back as Color.New(0, 0, 1, 1), and asks for a
        // sprite 3 wide to go past the width of 2.
        auto texture = std::make_shared<engine::Texture2D>("Assets/t.png", 2, 1,
                                                           std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
        Lua().SetGlobal("TEXTURE", Lua().classes().Wrap(texture));
        // A template whose single component carries a field value, so the Resources case can tell
        // that instantiating restores fields as well as names: both copies are called "Chest", one
        // is checked to read "gold", and the two are distinct objects.
        auto chest = engine::ObjectTemplate::Parse(
            "Assets/Chest.template",
            R"({"name": "Chest", "components": [{"type": "Text", "fields": {"text": "gold"}}]})");
        // Wrapped as a class instance, so scripts can pass it to Resources.Instantiate or call its
        // own Instantiate method.
        Lua().SetGlobal("TEMPLATE", Lua().classes().Wrap(chest));
    }
    // The device is registered globally while the fixture holds it as a member, so the
    // registration is removed before the fixture goes away.
    void TearDown() override { engine::AudioDevice::SetCurrent(nullptr); }
    // Looks the state up on each call instead of keeping a reference, and needs the instance that
    // StartScripts creates.
    engine::lua::LuaState& Lua() { return *AppMainManager::Instance->m_LuaMgr->lua; }
    // Reports a failing chunk without ending the test, so a loop over many chunks goes on to the
    // next one. The result lets SetUp turn the same failure into a fatal one for the prelude.
    bool Run(const std::string& code, const std::string& name = "test") {
        // The leading "=" tells Lua to use the rest of the name as it is in messages. A failure in
        // the Camera case then starts with "Camera:" and the line, not with a quoted piece of the
        // source.
        auto r = Lua().DoString(code, "=" + name);
        // lastError is read here, straight after the chunk, before another run can replace the
        // message.
        EXPECT_TRUE(r.has_value()) << name << ": " << Lua().lastError();
        return r.has_value();
    }
    std::shared_ptr<engine::NullAudioDevice> device = std::make_shared<engine::NullAudioDevice>();
};

}  // namespace

// Covers presence and lookup only; how the kinds behave is left to the table of cases.
TEST_F(ScriptInterfaceTest, EveryKindIsAGlobalClassThatGetTypeFinds) {
    for (const char* name : kEveryName) {
        // Adds the name to any failure inside this pass, since the chunks all run under the same
        // default chunk name.
        SCOPED_TRACE(name);
        // For "File" the chunk reads: assert(type(File) == 'table', 'missing')
        // assert(LuaHelper.GetType('File') == File). An unregistered name is nil in Lua, so the
        // first assert stops with 'missing' before GetType is asked.
        Run(std::string("assert(type(") + name + ") == 'table', 'missing') assert(LuaHelper.GetType('" + name +
            "') == " + name + ")");
    }
}

// Works in two stages. The cases first run back to back within one frame, then frames pass and a
// last chunk checks the animator, the camera callback and the low memory listener that the cases
// left behind.
TEST_F(ScriptInterfaceTest, EachKindKeepsItsNamesAccessConstructorsBasesEqualityAndTextForm) {
    // The Input case expects Space to be down and A not to be, so the key is pressed before any
    // case runs.
    eng->input().PressKey(engine::KeyCode::Space);
    // Lets the input system take in the press. No further frame runs until the loop is over, so
    // GetKeyDown still reports Space when the Input case is reached.
    Frames(1);
    // A failing case does not stop the loop, but it may leave its globals unset, and the chunk
    // after the frames can then fail as a result.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        Run(c.code, c.kind);
    }
    // What the cases left running: frames move the animator and call the camera's callback.
    eng->application().lowMemory.Invoke();
    // A frame lasts a sixtieth of a second, so 40 frames are about 0.67 s. That is longer than the
    // 0.5 s Jump state, which does not loop.
    Frames(40);
    // The finished Jump must stay at a normalizedTime of 1 and not run on to about 1.33. The
    // camera counter was set to zero when its callback was added and no frame ran before the 40,
    // so it must equal 40 exactly. The low memory event was raised once.
    Run(R"lua(
      local info = hero:GetCurrentAnimatorStateInfo(0)
      assert(info:IsName("Jump") and info.normalizedTime == 1 and info.length == 0.5, info.normalizedTime)
      expectError(function() info.length = 2 end, "read-only")
      assert(cameraFrames == 40, cameraFrames) assert(lowMemoryCalls == 1))lua",
        "after frames");
}

// Checks both directions, because a binding that kept its own copy of the text in Lua could pass
// the first half and fail the second.
TEST_F(ScriptInterfaceTest, ALabelSetByAScriptReadsBackInTheEngine) {
    auto label = engine::SceneObject::Create("Title");
    // Held on the C++ side so the check reads the component directly, not through the binding
    // under test.
    auto text = label->AddComponent<engine::ui::Text>();
    Lua().SetGlobal("label", Lua().classes().Wrap(label));
    // The script finds the component by its type name, so this also needs that lookup to return
    // the same Text the engine created.
    Run("label:GetComponent('Text').text = 'Level 3'");
    EXPECT_EQ(text->text(), "Level 3");
    // Changes the text without telling Lua; the next chunk has to fetch the current value when it
    // reads the property.
    text->SetText("from the engine");
    Run("assert(label:GetComponent('Text').text == 'from the engine')");
}

// Follows a setting from the script that writes it, through the store, to the sound manager that
// obeys it. No restart or frame comes between the write and its effect.
TEST_F(ScriptInterfaceTest, TheSoundEffectSwitchWrittenByAScriptSilencesEffects) {
    auto clip = std::make_shared<engine::AudioClip>("click", 1, 100, std::vector<float>(50, 0.0f));
    // The clip becomes a global because the two chunks below are separate and could not share a
    // local.
    Lua().SetGlobal("clip", Lua().classes().Wrap(clip));
    // The key is put together from AppPrefix in the script, so this works only while that constant
    // and the C++ key agree.
    Run("SettingsStore.SetInt(AppClientDefineConst.AppPrefix .. 'SoundEffect', 0) "
        "local s = LuaHelper.GetSoundManager() s:Play(clip) s:PlayVoice(clip) "
        "assert(not s:CanPlaySoundEffect())");
    // Neither Play nor PlayVoice may reach the device while the switch is 0.
    EXPECT_EQ(device->PlayCount("click"), 0);
    // The fallback is 1, so reading 0 shows that the script's value was stored under exactly this
    // key and that the default was not returned.
    EXPECT_EQ(eng->settings().GetInt(SoundManager::kSoundEffectKey, 1), 0);
    // Spells the full key out this time, which ties the stored name itself down: a changed prefix
    // would leave the switch at 0 and the clip unplayed.
    Run("SettingsStore.SetInt('Corvane_SoundEffect', 1) LuaHelper.GetSoundManager():Play(clip)");
    // The count was 0 before, so no Clear is needed and the single Play accounts for the 1.
    EXPECT_EQ(device->PlayCount("click"), 1);
}

// Separates the two halves of quitting: the script call records a request, and the event is raised
// afterwards by whoever drives the loop. The test drives frames itself, so it has to raise the
// event too.
TEST_F(ScriptInterfaceTest, AScriptQuitRunsTheQuitEventAndEndsTheLoop) {
    Run("Application.Quit()");
    // Checked before RaiseQuit, so the flag can only come from the script's call.
    EXPECT_TRUE(eng->quitRequested());
    eng->RaiseQuit();  // what the run loop does after the frame in which Quit was asked for
    // Contains allows the traces left by start-up and looks only for the one added by the quit
    // event.
    EXPECT_THAT(Traces(), ::testing::Contains("Quit"));
}

namespace {

// Host members taking each callback kind no bound class happens to take, so a script function
// can be shown to arrive as each of them.
struct CallbackProbe {};

}  // namespace

// Each probe function calls its callback at once with a fixed value, or returns what the callback
// returned. The script can therefore collect the results in order and compare them in one string.
TEST_F(ScriptInterfaceTest, EveryCallbackKindTakesAScriptFunction) {
    using engine::Object;
    using engine::SceneObject;
    // The lambdas capture this shared pointer by value, so the object stays alive as long as the
    // registered functions do.
    auto go = SceneObject::Create("Probe");
    // Registers the probe as a class on the running state, after start-up, and the script below
    // can use it straight away.
    Lua()
        .classes()
        .Class<CallbackProbe>("CallbackProbe")
        .Function("Action", [](std::function<void()> f) { f(); })
        .Function("Int", [](std::function<void(int)> f) { f(7); })
        .Function("Bool", [](std::function<void(bool)> f) { f(true); })
        .Function("Text", [](std::function<void(const std::string&)> f) { f("seven"); })
        .Function("Object", [go](std::function<void(std::shared_ptr<Object>)> f) { f(go); })
        .Function("SceneObject", [go](std::function<void(std::shared_ptr<SceneObject>)> f) { f(go); })
        .Function("Option",
                  [](std::function<void(engine::ui::DropdownOption)> f) {
                      // Only the option's text is given a value, and that is the part the script
                      // reads back as "opt".
                      f({"opt", ""});
                  })
        .Function("Objects",
                  [go](std::function<void(std::vector<std::shared_ptr<Object>>)> f) {
                      // The same object appears twice, so the list must arrive with a length of 2,
                      // with no merging of duplicates.
                      f({go, go});
                  })
        .Function("Map",
                  [](std::function<void(Pevrin::BuildConfigMapPtr)> f) {
                      // The map has to arrive as something the script can index by key: m.resVer
                      // yields "4".
                      f(std::make_shared<Pevrin::BuildConfigMap>(Pevrin::BuildConfigMap{{"resVer", "4"}}));
                  })
        .Function("IntText", [](std::function<void(int, const std::string&)> f) { f(3, "x"); })
        .Function("Check", [](std::function<bool()> f) { return f(); })
        .Function("IntToInt", [](std::function<int(int)> f) { return f(20); });
    // The twelve probe calls add twelve entries in order; for example, IntText joins 3 and "x"
    // into "3x", and IntToInt sends 20 and gets back 40. Creating the clip asks the reader for 4
    // frames * 2 channels = 8 samples and seeks to 0. The reader returns just three values, one of
    // them -2, and creation must still succeed. The renders counter is global so that the last
    // chunk can read it.
    Run(R"lua(
      local got = {}
      local function put(v) got[#got + 1] = tostring(v) end
      CallbackProbe.Action(function() put("none") end)
      CallbackProbe.Int(put) CallbackProbe.Bool(put) CallbackProbe.Text(put)
      CallbackProbe.Object(function(o) put(o.name) end) CallbackProbe.SceneObject(function(o) put(o.name) end)
      CallbackProbe.Option(function(o) put(o.text) end)
      CallbackProbe.Objects(function(list) put(#list) end)
      CallbackProbe.Map(function(m) put(m.resVer) end)
      CallbackProbe.IntText(function(i, s) put(i .. s) end)
      put(CallbackProbe.Check(function() return false end)) put(CallbackProbe.IntToInt(function(i) return i * 2 end))
      assert(table.concat(got, ",") == "none,7,true,seven,Probe,Probe,opt,2,4,3x,false,40", table.concat(got, ","))

      -- Predicates and comparisons over integers (and, above, texts, options, scene objects).
      local ints = IntList.New({5, 2, 9})
      ints:Sort(function(a, b) return a - b end)
      assert(table.concat(ints:ToArray(), ",") == "2,5,9" and ints:Find(function(i) return i > 4 end) == 5)

      -- Audio clip sample reading and seeking.
      local seekTo, asked
      local clip = AudioClip.Create("tone", 4, 2, 8000, function(n) asked = n return {0.5, -2, 1} end,
                                    function(pos) seekTo = pos end)
      assert(seekTo == 0 and asked == 8 and clip.channels == 2 and clip.samples == 4 and clip.frequency == 8000)
      expectError(function() AudioClip.Create("x", -1, 1, 8000, function() return {} end) end, "frames")

      -- Canvas rendering: once a frame, before the canvas rebuilds.
      local canvas = component("Canvas", "Rendered")
      renders = 0 canvas:AddWillRender(function() renders = renders + 1 end))lua",
        "callback kinds");
    // The render callback was added after the last frame had run, so these three frames are the
    // only ones it can count.
    Frames(3);
    // Exactly 3 means one call per frame; a callback run again for each rebuild within a frame
    // would give more.
    Run("assert(renders == 3, renders)", "canvas renders");
}
