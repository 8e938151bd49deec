// Script search paths: folders and package zips (made here with the zip tool), precedence,
// require through the same reader, and the host's read hook.
#include <cstdlib>

#include "tests/platform/lua/LuaFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::LogType;
using engine::lua::ScriptLoader;
using testing::HasSubstr;
using testing_support::LuaTest;
using testing_support::TempDir;

// Places scripts in temporary folders and in a package zip, then follows how a name becomes a file
// name and which source supplies its bytes. MakePackage writes under source, zips the tree and
// returns an address that AddSearchPath takes just like a plain folder. DoFile, the script's
// dofile and require all read through the state's loader, with later search paths tried before
// earlier ones. The last tests step in before or around that search with a read hook and a derived
// loader.
class ScriptLoaderTest : public LuaTest {
protected:
    // A package zip holding assets/lua/<name> for each file given; returns its address.
    std::string MakePackage(const std::vector<std::pair<std::string, std::string>>& files) {
        for (auto& [name, text] : files) source.Write("assets/lua/" + name, text);
        const std::string zipPath = package / "game.apk";
        // Changing into the source folder first makes the entry names start with assets/ and not
        // with the temporary path, which is what the returned address relies on. The quotes keep
        // paths with spaces in one piece.
        const std::string cmd = "cd '" + source.str() + "' && zip -qr '" + zipPath + "' assets";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return "jar:file://" + zipPath + "!/assets/lua";
    }

    TempDir source, package, persistent;
};

TEST_F(ScriptLoaderTest, NamesGetTheirExtensionAndModulesTheirFolders) {
    struct Case {
        const char* in;
        const char* file;
        const char* module;
    };
    // A dot is treated differently by the two functions: "Logic.Game" stays one file name,
    // "Logic.Game.lua", but as a module it becomes "Logic/Game.lua". An ending of .lua is kept in
    // both cases, and a backslash becomes a slash in both.
    for (const Case& c : {Case{"Main", "Main.lua", "Main.lua"}, Case{"Main.lua", "Main.lua", "Main.lua"},
                          Case{"Logic/Game", "Logic/Game.lua", "Logic/Game.lua"},
                          Case{"Logic.Game", "Logic.Game.lua", "Logic/Game.lua"},
                          Case{"Logic\\Game", "Logic/Game.lua", "Logic/Game.lua"}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ScriptLoader::FileNameOf(c.in), c.file);
        EXPECT_EQ(ScriptLoader::ModuleFileName(c.in), c.module);
    }
}

TEST_F(ScriptLoaderTest, ScriptsResolveFromThePackageWhenTheFolderIsEmpty) {
    const std::string pkg = MakePackage({{"Main.lua", "Where = 'package'\nfunction Main() return 'main ran' end\n"},
                                         {"Logic/Game.lua", "return { name = 'game from package' }\n"}});
    // The order the host adds them: the package, then the persistent script folder.
    lua->loader().AddSearchPath(pkg);
    lua->loader().AddSearchPath(persistent.str());
    ASSERT_TRUE(lua->DoFile("Main.lua").has_value());
    EXPECT_EQ(*(*lua->CallFunction("Main"))[0].AsString(), "main ran");
    EXPECT_EQ(Text("return require('Logic.Game').name"), "game from package");
    // The persistent folder is tried first but is empty, so the result is the package address with
    // the file name appended.
    EXPECT_EQ(lua->loader().Locate("Logic/Game.lua"), pkg + "/Logic/Game.lua");
}

TEST_F(ScriptLoaderTest, TheFolderAddedLaterWinsOverThePackage) {
    // Main.lua exists in both places and Only.lua just in the package. The expected
    // "folder,package" shows that the choice is made for each file, so a folder can replace one
    // script and leave the rest to the package.
    const std::string pkg = MakePackage({{"Main.lua", "Where = 'package'"}, {"Only.lua", "Only = 'package'"}});
    persistent.Write("Main.lua", "Where = 'folder'");
    lua->loader().AddSearchPath(pkg);
    lua->loader().AddSearchPath(persistent.str());
    lua->DoFile("Main");
    lua->DoFile("Only");
    EXPECT_EQ(Text("return Where .. ',' .. Only"), "folder,package");
    EXPECT_EQ(lua->loader().Locate("Main.lua"), persistent.str() + "/Main.lua");
}

TEST_F(ScriptLoaderTest, RequireGoesThroughTheReaderAndReportsWhereItLooked) {
    persistent.Write("Util/Strings.lua", "return { Upper = string.upper }");
    lua->loader().AddSearchPath(persistent.str());
    EXPECT_EQ(Text("return require('Util.Strings').Upper('abc')"), "ABC");
    // Both names lead to the same file, but require caches by the name as written. The chunk runs
    // once per spelling and returns a new table each time.
    EXPECT_EQ(Text("return tostring(require('Util.Strings') == require('Util/Strings'))"), "false");
    const std::string err = ErrorOf("require 'Util.Missing'");
    EXPECT_THAT(err, HasSubstr("no script 'Util/Missing.lua' in the search paths"));
    // Nothing from the working directory or native libraries on disk.
    EXPECT_EQ(Number("return #package.loaders"), 2);
}

TEST_F(ScriptLoaderTest, DofileUsesTheSearchPaths) {
    // A file chunk is a vararg function, so '...' is valid at its top level. The 7 stays the first
    // result whatever follows it.
    persistent.Write("Part.lua", "return 7, ...");
    lua->loader().AddSearchPath(persistent.str());
    EXPECT_EQ(Number("return dofile('Part')"), 7);
    // The script's dofile raises an error that the script can catch, whereas the host's DoFile
    // logs and returns an empty optional.
    EXPECT_THAT(ErrorOf("dofile('Absent')"), HasSubstr("cannot find script 'Absent'"));
}

TEST_F(ScriptLoaderTest, AReadHookSuppliesBytesFirst) {
    persistent.Write("Secret.lua", "Secret = 'plain'");
    lua->loader().AddSearchPath(persistent.str());
    // The hook sees the completed file name, so DoFile("Secret") arrives as "Secret.lua". The
    // folder holds a file of that name with other contents, and the value read back tells which
    // source was asked first. An empty optional means that the hook has nothing for that name.
    lua->loader().SetReadHook([](const std::string& name) -> std::optional<std::string> {
        if (name == "Secret.lua") return std::string("Secret = 'decrypted'");
        return std::nullopt;
    });
    lua->DoFile("Secret");
    EXPECT_EQ(Text("return Secret"), "decrypted");
}

// A reader that derives and overrides ReadFile, as the host's own reader does.
class CountingLoader : public ScriptLoader {
public:
    // Counts the request and then runs the normal search. It has to call ReadFromSearchPaths,
    // since an unqualified call to ReadFile would come back to this override without end.
    std::optional<std::string> ReadFile(const std::string& fileName) override {
        ++reads;
        return ReadFromSearchPaths(fileName);
    }
    int reads = 0;
};

TEST_F(ScriptLoaderTest, ADerivedReaderServesTheState) {
    auto loader = std::make_shared<CountingLoader>();
    persistent.Write("A.lua", "A = 1");
    loader->AddSearchPath(persistent.str());
    // The fixture's state is destroyed before the next one is built, so the two do not exist at
    // the same time.
    lua.reset();
    lua = std::make_unique<engine::lua::LuaState>(loader);
    lua->DoFile("A");
    Run("require 'A'");
    // DoFile reads the file once and does not mark it as loaded for require, so require reads it a
    // second time.
    EXPECT_EQ(loader->reads, 2);
}

TEST_F(ScriptLoaderTest, AMissingPackageIsLoggedAndSkipped) {
    persistent.Write("Main.lua", "Main = true");
    lua->loader().AddSearchPath("jar:file://" + (package / "absent.apk") + "!/assets/lua");
    lua->loader().AddSearchPath(persistent.str());
    lua->DoFile("Main");
    // This name is in neither path, so it is a second lookup with the absent package still listed.
    // The warning count below must not grow because of it.
    EXPECT_FALSE(lua->DoFile("Other").has_value());
    auto warnings = LinesOf(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);  // once, not per lookup
    EXPECT_THAT(warnings[0].text, HasSubstr("absent.apk"));
}

}  // namespace
