/*
 * Packs copies of the demo source, or the demo itself, and checks what comes out by reading it
 * back with the readers the host uses: package file system, content list, bundle loader, zip
 * reader and Lua. The other half damages a copy before packing and expects an exception that names
 * the culprit, with the output folder unchanged. Most tests call the packer directly; the last one
 * goes through the command line and checks exit codes and logs. Tests that change the source work
 * on a copy in their own temporary folder, since the demo is shared by them all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <lua.hpp>
#include <map>

#include "platform/crypto/Md5.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/ObjectTemplate.h"
#include "platform/engine/assets/SceneAsset.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/UiComponents.h"
#include "platform/io/File.h"
#include "platform/scroll/ScrollComponents.h"
#include "platform/zip/ZipReader.h"
#include "res/files/AssetBundlerLoader.h"
#include "tests/support/TempDir.h"
#include "tools/LuaBytecodeCompiler.h"
#include "tools/pack/ContentPacker.h"
#include "update/android/APKFileSystem.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"

namespace fs = std::filesystem;
using namespace corvane;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The source tree comes from the build: __FILE__ may be relative to the build folder (ccache).
const fs::path kDemo = fs::path(CORVANE_SOURCE_DIR) / "examples" / "demo";
// Used both to pack and to reopen the archive; the two must agree for the entries to decrypt.
const std::string kPassword = "demo-only-pass1";

// Packs the untouched demo. Bytecode is switched on exactly when a compiler is given, so a null
// compiler leaves the flag off.
pack::PackResult PackDemo(const std::string& out, pack::ScriptCompiler* compiler) {
    pack::PackOptions o;
    o.source = kDemo.string();
    o.output = out;
    o.archivePassword = kPassword;
    o.compiler = compiler;
    o.bytecode = compiler != nullptr;
    return pack::ContentPacker::Pack(o);
}

// Every asset file of the demo source, as bundle asset paths.
std::vector<std::string> SourceAssets() {
    // Paths are made relative to the demo folder and written with forward slashes, as in
    // "Assets/Demo/UI/Panel.template", the form in which the manifest is asked for them.
    std::vector<std::string> out;
    for (auto& f : fs::recursive_directory_iterator(kDemo / "Assets"))
        if (f.is_regular_file()) out.push_back(f.path().lexically_relative(kDemo).generic_string());
    return out;
}

}  // namespace

// Follows one package through its whole life: packed, listed, read as the host would read it, and
// its scripts loaded into a plain interpreter. The later steps depend on the bundles loaded by the
// earlier ones.
TEST(PackRoundTrip, DemoPackageReadsBackThroughThePackageReaderManifestAndBundleLoads) {
    testing_support::TempDir dir;
    tools::LuaBytecodeCompiler compiler;
    std::vector<std::string> steps;
    pack::PackResult r = PackDemo(dir / "out", &compiler);
    EXPECT_EQ(r.resVer, "1.0.0");
    // ElementsAre also fixes the order of the bundles, not just their names.
    EXPECT_THAT(r.bundles, ElementsAre("common", "ui", "audio", "town"));

    // The package holds the content folder's files stored, and the scripts.
    KarvoSDK::Android::APKFileSystem apk(dir / "out/game.apk", "bundles");
    for (const char* name : {"_build", "_list", "_wyp.zip", "common", "ui", "audio", "town", "scenes.pack"})
        EXPECT_TRUE(apk.Exists(name)) << name;
    // "_list" names every other file of the content folder with its size and MD5.
    auto list = Karvo::ContentList::Parse(engine::io::File::ReadAllText(dir / "out/server/_list"));
    // The eight files checked in the package less "_list", which does not name itself.
    ASSERT_EQ(list.size(), 7u);
    for (auto& item : list) {
        const std::string file = dir / ("out/server/" + item.name);
        // Size and hash are worked out afresh from the server folder, and the size is compared
        // with the packaged copy too, so list, server folder and package must agree.
        EXPECT_EQ(item.size, engine::io::File::GetLength(file)) << item.name;
        EXPECT_EQ(item.hash, Karvo::Util::HashToString(engine::crypto::Md5::HashFile(file))) << item.name;
        EXPECT_EQ(apk.GetLength(item.name), item.size);
    }

    // The host on a phone: every asset of the source is found through the manifest and loads.
    engine::ui::RegisterComponents();
    // Component types are registered before the engine starts and before templates or scenes that
    // use them are loaded.
    engine::scroll::RegisterComponents();  // the demo's scene holds a scroll list
    engine::EngineOptions o;
    o.profile.packagePath = dir / "out/game.apk";
    o.profile.persistentDataPath = dir / "data";
    engine::Engine eng(o);
    std::vector<std::string> errors;
    // Errors that loading only logs would otherwise pass unseen; they are gathered here and
    // checked after the scene has loaded.
    eng.log().messageReceived.AddListener([&](const std::string& t, const std::string&, engine::LogType k) {
        if (k == engine::LogType::Error) errors.push_back(t);
    });
    com::tolva::plugin::res::AssetBundlerLoader loader;
    loader.Init();
    EXPECT_THAT(loader.GetBundleDependencies("town"), ElementsAre("ui", "audio", "common"));
    for (const std::string& path : SourceAssets()) {
        auto bundleName = loader.GetBundleName(path);
        ASSERT_TRUE(bundleName) << path;
        // Dependencies are loaded before the bundle that needs them. Assets of several files share
        // bundles, so each one is looked up among the loaded ones first and loaded only if it is
        // missing there.
        for (auto& dep : loader.GetBundleDependencies(*bundleName)) {
            if (!engine::AssetBundle::FindLoaded(dep)) {
                ASSERT_TRUE(loader.LoadBundle(dep)) << dep;
            }
        }
        // The bundle may already be loaded, either for an earlier asset or as a dependency of
        // another bundle.
        auto bundle = engine::AssetBundle::FindLoaded(*bundleName);
        if (!bundle) bundle = loader.LoadBundle(*bundleName);
        ASSERT_TRUE(bundle) << *bundleName;
        EXPECT_TRUE(bundle->LoadAsset(path)) << path;
    }
    // Loaded by the loop above, as the demo has assets in this bundle.
    auto ui = engine::AssetBundle::FindLoaded("ui");
    EXPECT_EQ(ui->LoadAsset<engine::Texture2D>("Assets/Demo/Textures/Icon.png")->width(), 4);
    auto panel = ui->LoadAsset<engine::ObjectTemplate>("Assets/Demo/UI/Panel.template")->Instantiate();
    EXPECT_EQ(panel->children().at(0)->Name(), "Title");
    EXPECT_GT(
        engine::AssetBundle::FindLoaded("audio")->LoadAsset<engine::AudioClip>("Assets/Demo/Audio/Beep.wav")->length(),
        0.04f);
    // Loading by name works here because the loop has already loaded the bundle with the scene.
    EXPECT_EQ(eng.scenes().Load("Town").name(), "Town");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Lets go of the bundles and their assets while the engine still exists.
    engine::AssetBundle::UnloadAllAssetBundles(true);

    // The script archive opens with the build's password and holds bytecode the interpreter runs.
    engine::zip::ZipReader archive(dir / "out/server/_wyp.zip", kPassword);
    auto bytecode = archive.Read("Logic/Game.lua");
    EXPECT_EQ(bytecode.at(0), 0x1b);  // LuaJIT bytecode signature "\x1bLJ"
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // Both calls return 0 on success. Loading pushes the compiled chunk and the call replaces it
    // with one result, the table that the script returns, which is why the field is looked up at
    // index -1.
    ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(bytecode.data()), bytecode.size(), "Game"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    lua_getfield(L, -1, "OnInitOK");
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_close(L);
    // Opening and reading are both inside the check, so it does not matter which of the two
    // notices the wrong password.
    EXPECT_THROW(engine::zip::ZipReader(dir / "out/server/_wyp.zip", std::string("wrong-password!")).Read("Main.lua"),
                 engine::zip::ZipError);
    // The scripts are in the package twice over: as plain entries under assets/lua and inside the
    // encrypted archive. Both must carry the same bytes.
    engine::zip::ZipReader package(dir / "out/game.apk");
    EXPECT_EQ(package.Read("assets/lua/Main.lua"),
              engine::zip::ZipReader(dir / "out/server/_wyp.zip", kPassword).Read("Main.lua"));
}

// Packs one source into two folders and compares the lists instead of the files, since each list
// entry carries the size and hash of its file.
TEST(PackRoundTrip, SamePackTwiceGivesTheSameContentAndAnEmptyScriptStillHasArchiveBytes) {
    testing_support::TempDir dir;
    fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
    engine::io::File::WriteAllText(dir / "src/Lua/Empty.lua", "");
    pack::PackOptions o;
    o.source = dir / "src";
    o.output = dir / "a";
    o.archivePassword = kPassword;
    pack::ContentPacker::Pack(o);
    o.output = dir / "b";
    pack::ContentPacker::Pack(o);
    // Bundles and manifest are the same bytes; the script archive differs by its random AES salt.
    auto a = Karvo::ContentList::Parse(engine::io::File::ReadAllText(dir / "a/server/_list"));
    auto b = Karvo::ContentList::Parse(engine::io::File::ReadAllText(dir / "b/server/_list"));
    // Stops here if the lengths differ, because the loop uses the index of one list in the other.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Entries are compared by position, so the order of the list has to be repeatable as well.
        if (a[i].name != "_wyp.zip") {
            EXPECT_EQ(a[i], b[i]) << a[i].name;
        }
    }
    // Unpacking stops at an entry whose compressed size is 0; an encrypted entry never has one.
    engine::zip::ZipReader archive(dir / "a/server/_wyp.zip", kPassword);
    // Empty.lua has no bytes of its own, yet its entry must still have a compressed size above 0.
    for (auto& e : archive.entries()) EXPECT_GT(e.compressedSize, 0u) << e.name;
}

// One way to spoil the demo source, together with the text the refusal must contain.
struct Refusal {
    const char* name;
    // Runs on the test's own copy of the demo, after copying and before packing.
    std::function<void(const fs::path& src)> damage;
    const char* names;  // the message names this file
    // Turned off only for the case about the missing password, where the source itself is left
    // intact.
    bool withPassword = true;
    // Found by the test framework through argument-dependent lookup, so a failing case is shown by
    // its name instead of as raw bytes.
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class PackRefuses : public ::testing::TestWithParam<Refusal> {};

// Each case starts from a full copy of a demo that packs, so the one fault applied is the reason
// for the refusal. Exceptions not derived from std::runtime_error are not caught here and fail the
// test.
TEST_P(PackRefuses, BadInputWithAMessageNamingTheFile) {
    testing_support::TempDir dir;
    const fs::path src = dir.path() / "src";
    fs::copy(kDemo, src, fs::copy_options::recursive);
    GetParam().damage(src);
    pack::PackOptions o;
    o.source = src.string();
    o.output = dir / "out";
    if (GetParam().withPassword) o.archivePassword = kPassword;
    try {
        pack::ContentPacker::Pack(o);
        // Reached only if packing succeeded. It returns from the test at once, so the check after
        // the try block runs only for a refusal.
        FAIL() << "packed";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().names));
    }
    // A refusal must not leave a package behind.
    EXPECT_FALSE(fs::exists(dir.path() / "out/game.apk"));
}

void Write(const fs::path& p, const std::string& text) { engine::io::File::WriteAllText(p.string(), text); }

// The last argument turns the case name into the end of the test name, such as ".../BrokenPng".
// The framework accepts only letters, digits and underscores there, and the names must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackRefuses,
    ::testing::Values(
        Refusal{"NoDescription", [](const fs::path& s) { fs::remove(s / "pack.json"); }, "pack.json"},
        Refusal{"DescriptionNotJson", [](const fs::path& s) { Write(s / "pack.json", "{"); }, "pack.json"},
        Refusal{"BrokenPng", [](const fs::path& s) { Write(s / "Assets/Demo/Textures/Icon.png", "png?"); }, "Icon.png"},
        Refusal{"BrokenWav", [](const fs::path& s) { Write(s / "Assets/Demo/Audio/Beep.wav", "RIFF"); }, "Beep.wav"},
        Refusal{"BrokenTemplate", [](const fs::path& s) { Write(s / "Assets/Demo/UI/Panel.template", "{\"name\":1}"); },
                "Panel.template"},
        Refusal{"BrokenScene", [](const fs::path& s) { Write(s / "Assets/Demo/Scenes/Town.scene", "[]"); },
                "Town.scene"},
        Refusal{"BuildConfigWithoutResVer",
                [](const fs::path& s) {
                    // Well-formed JSON that lacks only the resource version, so the refusal comes
                    // from the content and not from parsing.
                    Write(s / "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt", "{\"appVer\":\"1\"}");
                },
                "_NewsBuildConfig.txt"},
        Refusal{"MissingAsset", [](const fs::path& s) { fs::remove_all(s / "Assets/Demo/Audio"); },
                "Assets/Demo/Audio"},
        Refusal{"AssetInTwoBundles",
                [](const fs::path& s) {
                    // Bundle "a" takes the whole folder and bundle "b" a folder inside it, so the
                    // configuration file falls into both.
                    Write(s / "pack.json", R"({"buildConfig":"Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
                      "bundles":[{"name":"a","assets":["Assets/AppRes"]},{"name":"b","assets":["Assets/AppRes/_BuildConfig"]}]})");
                },
                "_NewsBuildConfig.txt"},
        Refusal{"UndeclaredDependency",
                [](const fs::path& s) {
                    // The bundle depends on "ghost", which the description does not define.
                    Write(s / "pack.json", R"({"buildConfig":"Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
                      "bundles":[{"name":"a","assets":["Assets/AppRes"],"dependencies":["ghost"]}]})");
                },
                "ghost"},
        Refusal{"BundleNameWithSlash",
                [](const fs::path& s) {
                    // A bundle is stored as a file under its own name, as out/server/common shows;
                    // a slash would turn that name into a path.
                    Write(s / "pack.json", R"({"buildConfig":"Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt",
                      "bundles":[{"name":"a/b","assets":["Assets/AppRes"]}]})");
                },
                "a/b"},
        Refusal{"ScriptsWithoutPassword", [](const fs::path&) {}, "scriptArchivePassword", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The compiler is supplied in both rounds and only the bytecode flag changes, so the syntax check
// must not depend on the output format.
TEST(PackScripts, ScriptThatDoesNotCompileIsNamedWithItsLineWithOrWithoutBytecode) {
    testing_support::TempDir dir;
    fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
    // The first line is valid. The second has a function statement without a name, which gives the
    // ":2:" expected in the message.
    engine::io::File::WriteAllText(dir / "src/Lua/Logic/Broken.lua", "local x = 1\nfunction (\n");
    tools::LuaBytecodeCompiler compiler;
    for (bool bytecode : {false, true}) {
        SCOPED_TRACE(bytecode ? "bytecode" : "text");
        pack::PackOptions o;
        o.source = dir / "src";
        o.output = dir / "out";
        o.archivePassword = kPassword;
        o.compiler = &compiler;
        o.bytecode = bytecode;
        try {
            pack::ContentPacker::Pack(o);
            // Records the failure without leaving the test, so the second round still runs.
            ADD_FAILURE() << "packed";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr("Broken.lua"));
            EXPECT_THAT(e.what(), HasSubstr(":2:"));
        }
        // Not even an empty output folder may appear, which also gives the second round the same
        // start as the first.
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

// Every file below `root` with its bytes, and every folder, so two snapshots compare the tree.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    // Keys are paths relative to the root. Folders are entered with a marker as their value, so an
    // added or lost empty folder shows up as a difference too.
    std::map<std::string, std::string> tree;
    for (auto& f : fs::recursive_directory_iterator(root))
        tree[f.path().lexically_relative(root).generic_string()] =
            f.is_regular_file() ? engine::io::File::ReadAllText(f.path().string()) : "<folder>";
    return tree;
}

// Starts from one good pack, then provokes failures at ever later stages and compares the tree
// after each. The steps build on each other: the same output folder is used throughout.
TEST(PackOutputFolder, AFailedPackLeavesTheOutputExactlyAsItWas) {
    testing_support::TempDir dir;
    fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
    tools::LuaBytecodeCompiler compiler;
    pack::PackOptions o;
    o.source = dir / "src";
    o.output = dir / "site/out";
    o.archivePassword = kPassword;
    o.compiler = &compiler;
    pack::ContentPacker::Pack(o);
    engine::io::File::WriteAllText(dir / "site/out/notes.txt", "kept by the team");
    // Taken one level above the output folder, so that anything left beside it is seen as well.
    const auto before = Snapshot(dir / "site");

    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const std::vector<Damage> damages = {
        // The last bundle is refused after the first ones were written.
        {"a broken asset", [](const fs::path& s) { Write(s / "Assets/Demo/Scenes/Town.scene", "[]"); }},
        // Everything but the scripts was written.
        {"a script that does not compile", [](const fs::path& s) { Write(s / "Lua/Zz.lua", "return (("); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // The source is rebuilt for each round. Otherwise the previous damage would remain, and
        // the copy would fail on files that already exist.
        fs::remove_all(dir / "src");
        fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
        d.apply(dir / "src");
        EXPECT_THROW(pack::ContentPacker::Pack(o), std::runtime_error);
        // The same files with the same bytes, and no temporary folder left beside OUT.
        EXPECT_EQ(Snapshot(dir / "site"), before);
    }

    // The package cannot replace the old one (a folder is in its way) once the new server folder
    // is in place: the server folder goes back, and the output is as it was.
    fs::remove_all(dir / "src");
    fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
    Write(dir / "src/Lua/Extra.lua", "return 1");  // so that the new server folder differs
    fs::remove(dir / "site/out/game.apk");
    // A folder with something in it cannot be replaced by a file, so this blocks the package at
    // its final path whatever the permissions are.
    fs::create_directories(dir / "site/out/game.apk");
    Write(dir / "site/out/game.apk/in-the-way", "x");
    const auto blocked = Snapshot(dir / "site");
    EXPECT_THROW(pack::ContentPacker::Pack(o), std::runtime_error);
    EXPECT_EQ(Snapshot(dir / "site"), blocked);
    // The obstacle is cleared so that the next pack can put its package there.
    fs::remove_all(dir / "site/out/game.apk");

    // A good pack replaces the server folder whole: a file of the earlier run that the new one
    // does not write is gone; what the team keeps beside it stays.
    fs::remove_all(dir / "src");
    fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
    engine::io::File::WriteAllText(dir / "site/out/server/stale", "from an earlier run");
    pack::ContentPacker::Pack(o);
    EXPECT_FALSE(fs::exists(dir / "site/out/server/stale"));
    EXPECT_TRUE(fs::exists(dir / "site/out/server/_list"));
    EXPECT_TRUE(fs::exists(dir / "site/out/notes.txt"));
    // Counts the entries of "site": only "out" may be there, with no working folder next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "site"), fs::directory_iterator{}), 1);
}

// Covers what calling the packer directly cannot: argument handling, progress output and exit
// codes.
TEST(PackCommand, CliPacksTheDemoWithProgressAndRefusesAMissingSource) {
    const char* bin = std::getenv("CORVANE_BINARY");
    ASSERT_TRUE(bin);
    testing_support::TempDir dir;
    // Both output streams go to one file, so the log has progress and errors alike.
    const std::string cmd = std::string(bin) + " pack " + kDemo.string() + " -o " + (dir / "out") + " --settings " +
                            (kDemo / "settings.json").string() + " --bytecode > " + (dir / "log") + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string log = engine::io::File::ReadAllText(dir / "log");
    EXPECT_THAT(log, HasSubstr("[1/"));
    EXPECT_THAT(log, HasSubstr("bundle town"));
    EXPECT_TRUE(fs::exists(dir.path() / "out/game.apk"));
    const std::string bad =
        std::string(bin) + " pack " + (dir / "nowhere") + " -o " + (dir / "o2") + " > " + (dir / "log2") + " 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
    // The message has to name the path that was asked for.
    EXPECT_THAT(engine::io::File::ReadAllText(dir / "log2"), HasSubstr(dir / "nowhere"));

    // Without --bytecode a syntax error is refused too (exit 1, the file named), and the
    // earlier output stays.
    fs::copy(kDemo, dir / "src", fs::copy_options::recursive);
    Write(dir / "src/Lua/Typo.lua", "if then end");
    const auto before = Snapshot(dir / "out");
    const std::string typo = std::string(bin) + " pack " + (dir / "src") + " -o " + (dir / "out") + " --settings " +
                             (kDemo / "settings.json").string() + " > " + (dir / "log3") + " 2>&1";
    // std::system returns a wait status, not the exit code: on Linux, exit code 1 arrives as 256.
    // The macro extracts the code.
    EXPECT_EQ(WEXITSTATUS(std::system(typo.c_str())), 1);
    EXPECT_THAT(engine::io::File::ReadAllText(dir / "log3"), HasSubstr("Typo.lua"));
    // Compared with the successful pack made at the start of this test.
    EXPECT_EQ(Snapshot(dir / "out"), before);
}
