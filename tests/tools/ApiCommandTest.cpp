// `corvane api`: the registry as JSON, as language-server annotations and as the reference
// section of docs/lua-api.md, from the real binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/lua/LuaState.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Without CORVANE_BINARY the bare program name is used, so the tests do not depend on a fixed
// build folder.
std::string Binary() {
    const char* bin = std::getenv("CORVANE_BINARY");
    return bin ? bin : "corvane";
}

// Standard output of `corvane api ARGS`, which must exit 0.
std::string Api(std::vector<std::string> args) {
    // Puts the program and subcommand in front of the caller's arguments: {"--json"} becomes the
    // binary, "api", "--json".
    args.insert(args.begin(), {Binary(), "api"});
    testing_support::ChildProcess run(args);
    run.CloseInput();
    run.ReadUntil("", 60);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void. After a failed exit the transcript is still returned, so the caller may
    // report a second failure that follows from this one.
    EXPECT_EQ(run.Wait(), 0) << run.transcript;
    return run.transcript;
}

// A file that cannot be opened gives an empty string, not an error; the callers notice through
// their own checks on the content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Indexes the JSON by class name first, then checks the host classes with their kinds, the
// presence of every script name, and last a few sample members that cover the different kinds and
// access values.
TEST(ApiCommand, JsonListsEveryHostClassAndKindWithKindsBasesAndAccess) {
    // The output has to be one JSON document and nothing else: a stray log line would make parse
    // throw, which gtest reports as a failure of this test.
    const auto api = nlohmann::json::parse(Api({"--json"}));
    std::map<std::string, nlohmann::json> classes;
    for (auto& c : api.at("classes")) {
        // The four keys are asserted before anything reads them, so an incomplete class stops the
        // test with its own JSON in the message rather than as a puzzling mismatch further down.
        for (const char* key : {"name", "kind", "base", "members"}) ASSERT_TRUE(c.contains(key)) << c.dump();
        for (auto& m : c["members"])
            for (const char* key : {"name", "kind", "static", "access"}) ASSERT_TRUE(m.contains(key)) << m.dump();
        // Keyed by name, so if a name appeared twice the later class would replace the earlier one
        // here.
        classes[c["name"]] = c;
    }
    // Gives a null JSON value when the class or the member is missing. Indexing null with a key
    // yields null again, so a lookup such as member("Text", "text")["access"] fails its comparison
    // instead of crashing the test.
    auto member = [&](const std::string& cls, const std::string& name) {
        for (auto& m : classes[cls]["members"])
            if (m["name"] == name) return m;
        return nlohmann::json();
    };
    // The host classes, with their kinds.
    const std::map<std::string, std::string> host = {{"AppMainManager", "component"},
                                                     {"AppClientDefineConst", "static"},
                                                     {"LuaHelper", "static"},
                                                     {"Pevrin.Util", "static"},
                                                     {"Pevrin.LuaBehaviour", "component"},
                                                     {"Pevrin.ResourceManager", "component"},
                                                     {"SoundManager", "component"},
                                                     {"LevelPrint", "static"},
                                                     {"GroMoreMgr", "component"},
                                                     {"TapMgr", "component"},
                                                     {"NetTimersMgr", "component"},
                                                     {"ServerMgr", "component"},
                                                     {"AppVerionsMgr", "component"},
                                                     {"WordFilter", "static"},
                                                     {"MD5ToolsMgr", "static"},
                                                     {"LuaProfiler", "static"}};
    for (auto& [name, kind] : host) {
        // count comes before the [] on the next line, because [] on a std::map adds an empty entry
        // for an unknown name, and a later count of that name would then succeed.
        ASSERT_TRUE(classes.count(name)) << name;
        EXPECT_EQ(classes[name]["kind"], kind) << name;
    }
    // Every kind the scripts get, by its script name.
    for (const char* name : {"DateTime",
                             "File",
                             "TextList",
                             "DropdownOption",
                             "OptionList",
                             "SceneObjectList",
                             "Object",
                             "Component",
                             "Transform",
                             "RectTransform",
                             "RectUtility",
                             "Rect",
                             "Vector2",
                             "Vector3",
                             "Vector4",
                             "Quaternion",
                             "Color",
                             "SceneObject",
                             "Camera",
                             "AudioSource",
                             "AudioClip",
                             "AudioType",
                             "Application",
                             "Time",
                             "DeviceInfo",
                             "Texture2D",
                             "Sprite",
                             "Screen",
                             "Animator",
                             "AnimatorStateInfo",
                             "Input",
                             "KeyCode",
                             "ForceMode",
                             "Resources",
                             "Canvas",
                             "CanvasGroup",
                             "SettingsStore",
                             "RuntimePlatform",
                             "SystemLanguage",
                             "GuiUtility",
                             "WebForm",
                             "Text",
                             "Slider",
                             "SliderEvent",
                             "Image",
                             "RawImage",
                             "Raycaster",
                             "Toggle",
                             "Graphic",
                             "Selectable",
                             "ScrollMovement",
                             "InputSubmitEvent",
                             "UiEvent",
                             "UiEventReal",
                             "UiEventText",
                             "UiEventBase",
                             "EventData",
                             "Scene",
                             "Scroller",
                             "CellView",
                             "DraggableCellView",
                             "ScrollerAdapter",
                             "Ease",
                             "RotateMode",
                             "TweenManager",
                             "Tween",
                             "Sequence"})
        EXPECT_TRUE(classes.count(name)) << name;

    // One sample for each shape of entry: a base class, an enum with a constant, a plain class, a
    // writable instance field, a static member, a read-only field and a function. A change in how
    // one shape is exported shows up here even when all names are still listed.
    EXPECT_EQ(classes["Text"]["base"], "Graphic");
    EXPECT_EQ(classes["KeyCode"]["kind"], "enum");
    EXPECT_EQ(member("KeyCode", "Space")["kind"], "constant");
    EXPECT_EQ(classes["Vector3"]["kind"], "class");
    EXPECT_EQ(member("AppMainManager", "m_LuaMgr")["access"], "rw");
    EXPECT_EQ(member("AppMainManager", "m_LuaMgr")["kind"], "field");
    EXPECT_EQ(member("AppMainManager", "Instance")["static"], true);
    EXPECT_EQ(member("AppClientDefineConst", "AppName")["access"], "ro");
    EXPECT_EQ(member("Pevrin.Util", "ConvertToBuildConfigMap")["kind"], "function");
    EXPECT_EQ(member("Text", "text")["access"], "rw");
}

// Checks the generated file twice: as text, for the annotation lines a language server reads, and
// as code, by running it.
TEST(ApiCommand, LanguageServerAnnotationsDeclareEveryNameAndLoadAsLua) {
    testing_support::TempDir dir;
    // The returned transcript is dropped because the result is a file in the given folder; Api
    // still checks the exit status.
    Api({"--luals", dir / "luals"});
    const std::string file = dir / "luals/corvane.lua";
    const std::string text = ReadFile(file);
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test:
    // 0 means the text starts with ---@meta, and npos means it does not.
    ASSERT_EQ(text.rfind("---@meta", 0), 0u) << text.substr(0, 200);
    // The line breaks inside the parts matter. "---@class Pevrin.Util\n" matches only a class line
    // without a base, whereas Text has to show ": Graphic" before its line ends.
    for (const char* part :
         {"---@class Pevrin.Util\n", "function Pevrin.Util.Log(p1) end", "---@class Text : Graphic\n",
          "---@field text any\n", "---@field AppName any read-only\n", "function SceneObject:AddComponent(p1) end",
          "---@enum KeyCode\n", "---@param p1 string\n", "---@overload fun(p1: number, p2: number)"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The file is plain Lua: it runs in a bare interpreter and defines the tables it names.
    engine::EngineOptions o;
    // Points the engine's persistent data into the temp folder, so it is removed along with the
    // generated file.
    o.profile.persistentDataPath = dir.str();
    engine::Engine eng(o);
    engine::lua::LuaState lua;
    ASSERT_TRUE(lua.DoString(text, "=corvane.lua")) << lua.lastError();
    // Probes an enum value, a function in a nested table and a class table in one expression, so a
    // single boolean answers for all three.
    auto r = lua.DoString("return KeyCode.A == 1 and type(Pevrin.Util.Log) == 'function' and type(Vector3) == 'table'");
    // Both conditions are needed before (*r)[0] below: the call may have failed, or it may have
    // returned no values.
    ASSERT_TRUE(r && !r->empty());
    EXPECT_EQ((*r)[0].AsBool(), std::optional<bool>(true));
}

TEST(ApiCommand, TheDocumentedReferenceIsWhatTheHostBinds) {
    // CORVANE_SOURCE_DIR is a string literal set at build time, so the document is read from the
    // source tree whatever the working directory is.
    const std::string doc = ReadFile(std::string(CORVANE_SOURCE_DIR) + "/docs/lua-api.md");
    // The begin marker includes its line break and the end marker does not, so the text between
    // them is the generated section to the byte, with its own final line break.
    const std::string begin = "<!-- reference:begin -->\n", end = "<!-- reference:end -->";
    const auto a = doc.find(begin), b = doc.find(end);
    // The order check protects the subtraction below: with the end marker first, b - a -
    // begin.size() would wrap round to a huge unsigned length.
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos && a < b) << "docs/lua-api.md lacks its markers";
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both complete references
    // on a mismatch and bury the hint about the update script.
    EXPECT_TRUE(doc.substr(a + begin.size(), b - a - begin.size()) == Api({"--markdown"}))
        << "docs/lua-api.md's reference differs from what the host binds: run scripts/update-lua-api-doc.sh";
}

TEST(ApiCommand, WithoutWhatToProduceItIsAUsageError) {
    // Started directly rather than through Api, which would record a failure for any exit status
    // other than 0, while this run has to end with 2.
    testing_support::ChildProcess run({Binary(), "api"});
    run.CloseInput();
    run.ReadUntil("", 30);
    EXPECT_EQ(run.Wait(), 2);
    EXPECT_NE(run.transcript.find("--json, --markdown or --luals DIR"), std::string::npos) << run.transcript;
}
