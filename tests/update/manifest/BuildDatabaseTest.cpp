/*
 * Checks how the bundle manifest, a text file named "_build", is loaded on demand and how queries
 * on it are answered. MemoryFileSystem keeps the files in a map and counts opens, and
 * BuildDatabaseTest puts a database on top and collects logged errors. A test stores the manifest
 * text first and queries afterwards, because the first query that finds the file loads it and
 * later ones reuse the result. Two tables of small manifests cover the answers and the format
 * errors, and the closing tests cover a missing manifest and which location wins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/Engine.h"
#include "platform/io/IoErrors.h"
#include "platform/io/MemoryStream.h"
#include "update/manifest/BuildDatabase.h"

using namespace KarvoSDK;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Flat locations in memory: enough storage for the manifest to read and locate.
class MemoryFileSystem : public FileSystem {
public:
    // Names are matched exactly here, so where a test finds something under different case, the
    // database did the folding.
    std::map<std::pair<Location, std::string>, std::string> files;
    int opens = 0;

    void Put(Location l, const std::string& name, std::string text) { files[{l, name}] = std::move(text); }
    bool Exists(Location l, const std::string& n) override { return files.count({l, n}) != 0; }
    void Delete(Location l, const std::string& n) override { files.erase({l, n}); }
    // `at` throws std::out_of_range for a missing file, so a caller has to check Exists first.
    int64_t GetLength(Location l, const std::string& n) override { return int64_t(files.at({l, n}).size()); }
    // Copy does nothing and GetFiles lists nothing, without any error. A test that needs either
    // has to fill it in first.
    void Copy(Location, const std::string&, Location, const std::string&) override {}
    std::vector<std::string> GetFiles(Location) override { return {}; }
    std::unique_ptr<engine::io::Stream> Open(Location l, const std::string& n, engine::io::FileMode,
                                             engine::io::FileAccess) override {
        // Counted before the lookup, so a failed open counts as well.
        ++opens;
        auto it = files.find({l, n});
        if (it == files.end()) throw engine::io::FileNotFoundException(n);
        const std::string& t = it->second;
        return std::make_unique<engine::io::MemoryStream>(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(t.data()), t.size()));
    }
};

class BuildDatabaseTest : public ::testing::Test {
protected:
    BuildDatabaseTest() {
        engine.log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType t) {
                // Only errors are kept. Messages of other types do not affect the counts the tests
                // check.
                if (t == engine::LogType::Error) errors.push_back(text);
            });
    }
    // Only stores the text and loads nothing. Once the database has loaded, a further call changes
    // the stored file but not the answers.
    BuildDatabase& With(const std::string& build, Location where = Location::Initial) {
        fs.Put(where, "_build", build);
        return db;
    }
    // Members are built from top to bottom and destroyed in reverse: db takes fs, so fs must stand
    // above it, and engine outlives both.
    engine::Engine engine;
    MemoryFileSystem fs;
    BuildDatabase db{fs};
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(BuildDatabaseTest, ReadsNothingUntilTheFirstQueryAndThenOnlyOnce) {
    // The header names the bundle and its dependency, the line starting with a space is an asset,
    // and the empty line closes the block.
    With("ui:common\n Assets/UI/A.png\n\n");
    EXPECT_EQ(fs.opens, 0);
    EXPECT_FALSE(db.loaded());
    EXPECT_EQ(db.GetBundleName("Assets/UI/A.png"), "ui");
    db.GetAssetPaths("ui");
    db.GetBundleDependencies("ui", true);
    EXPECT_EQ(fs.opens, 1);
}

struct Case {
    // Also becomes part of the test name, so it has to be unique within its table and made of
    // letters, digits or underscores.
    const char* name;
    const char* build;
    std::function<void(BuildDatabase&)> check;
    // GoogleTest finds this through the argument type and prints the name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Each row gets a new fixture, so what one manifest loaded cannot reach the next.
class BuildFileCase : public BuildDatabaseTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BuildFileCase, Answers) {
    With(GetParam().build);
    GetParam().check(db);
}

// In these texts a header is "name" or "name:dep,dep", a line starting with a space is an asset of
// the open block, "@file/offset/size" places the bundle inside a pack, "//" starts a comment line
// and an empty line ends the block.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFileCase,
    ::testing::Values(
        Case{"BackslashesAndCaseFindTheSlashForm", "ui:\n Assets/UI/Panel.template\n\n",
             [](BuildDatabase& d) {
                 // An asset query is matched after backslashes become slashes and without regard
                 // to case. An unlisted asset gives nullopt, not an empty name.
                 EXPECT_EQ(d.GetBundleName("assets\\ui\\PANEL.template"), "ui");
                 EXPECT_EQ(d.GetBundleName("Assets/UI/Other"), std::nullopt);
                 EXPECT_THAT(d.GetAssetPaths("UI"), ElementsAre("Assets/UI/Panel.template"));
             }},
        Case{"AssetPathsQueryDoesNotReplaceBackslashes", "a\\b\n Assets/X\n\n",
             [](BuildDatabase& d) {
                 // The header keeps its backslash and the query is compared as given, so the slash
                 // form finds nothing.
                 EXPECT_THAT(d.GetAssetPaths("a\\b"), ElementsAre("Assets/X"));
                 EXPECT_THAT(d.GetAssetPaths("a/b"), IsEmpty());
             }},
        Case{"AssetLineIsTrimmedAndBackslashesBecomeSlashes", "ui\n Assets\\UI\\A.png   \n\n",
             [](BuildDatabase& d) {
                 EXPECT_THAT(d.GetAssetPaths("ui"), ElementsAre("Assets/UI/A.png"));
                 EXPECT_EQ(d.GetBundleName("Assets/UI/A.png"), "ui");
             }},
        Case{"HeaderWithoutColonHasNoDependencyEntry", "solo\n Assets/S\n\nui:solo\n\n",
             [](BuildDatabase& d) {
                 EXPECT_THAT(d.GetBundleDependencies("solo", false), IsEmpty());
                 // The list of names comes from the dependency entries. A header without a colon
                 // makes none, so "solo" is left out although its assets are found.
                 EXPECT_THAT(d.GetAllBundleNames(), ElementsAre("ui"));
                 EXPECT_THAT(d.GetAssetPaths("solo"), ElementsAre("Assets/S"));
             }},
        Case{"HeaderEndingInColonDependsOnOneEmptyName", "ui:\n\n",
             [](BuildDatabase& d) { EXPECT_THAT(d.GetBundleDependencies("ui", false), ElementsAre("")); }},
        Case{"TwoColonsNameTheBlockByTheFirstPartWithoutDependencies", "ui:a:b\n Assets/U\n\n",
             [](BuildDatabase& d) {
                 // Two colons split the header into three parts. The first still names the block,
                 // but no dependency entry is made, so the list of names stays empty.
                 EXPECT_EQ(d.GetBundleName("Assets/U"), "ui");
                 EXPECT_THAT(d.GetAllBundleNames(), IsEmpty());
                 EXPECT_THAT(d.GetAssetPaths("ui"), ElementsAre("Assets/U"));
             }},
        Case{"EmptyDependencyPartsAreKept", "ui:a,,b\n\n",
             [](BuildDatabase& d) { EXPECT_THAT(d.GetBundleDependencies("ui", false), ElementsAre("a", "", "b")); }},
        Case{"CommentInsideABlockNeitherEndsNorChangesIt", "ui:\n A\n// note\n B\n\n",
             [](BuildDatabase& d) { EXPECT_THAT(d.GetAssetPaths("ui"), ElementsAre("A", "B")); }},
        Case{"LastBlockWithoutEmptyLineResolvesButHasNoAssetListOrPack", "ui:\n\nend:\n@p/1/2\n Assets/E",
             [](BuildDatabase& d) {
                 // The link from asset to bundle is recorded as its line is read, while the asset
                 // list and the pack are stored only at the empty line. A block cut off by the end
                 // of the file therefore has the first and lacks the others.
                 EXPECT_EQ(d.GetBundleName("Assets/E"), "end");
                 EXPECT_THAT(d.GetAssetPaths("end"), IsEmpty());
                 Location l;
                 std::string f;
                 int64_t o = 0, s = 0;
                 EXPECT_FALSE(d.LocateBundle("end", l, f, o, s));  // no pack: looks for the file "end"
             }},
        Case{"CycleEndsNaturally", "A:B\n\nB:A\n\n",
             [](BuildDatabase& d) { EXPECT_THAT(d.GetBundleDependencies("A", true), ElementsAre("B")); }},
        Case{"DiamondIsBreadthFirstEachOnce", "A:B,C\n\nB:D\n\nC:D\n\nD\n\n",
             [](BuildDatabase& d) {
                 // B and C come first as direct dependencies of A, then D through B. When C names
                 // D again, it has already been visited.
                 EXPECT_THAT(d.GetBundleDependencies("A", true), ElementsAre("B", "C", "D"));
                 EXPECT_THAT(d.GetBundleDependencies("A", false), ElementsAre("B", "C"));
             }},
        Case{"VisitedSetIsCaseSensitiveUnlikeTheMaps", "A:b\n\nB:a\n\n",
             [](BuildDatabase& d) { EXPECT_THAT(d.GetBundleDependencies("A", true), ElementsAre("b", "a")); }},
        Case{"HeaderInsideAnOpenBlockRenamesIt", "first:\n X\nsecond\n Y\n\n",
             [](BuildDatabase& d) {
                 // The second header does not close the block. Both assets collect in one list,
                 // stored under the name in force at the empty line, whereas each asset keeps the
                 // name that was current when its own line was read.
                 EXPECT_THAT(d.GetAssetPaths("second"), ElementsAre("X", "Y"));
                 EXPECT_THAT(d.GetAssetPaths("first"), IsEmpty());
                 EXPECT_EQ(d.GetBundleName("X"), "first");
                 EXPECT_EQ(d.GetBundleName("Y"), "second");
             }},
        Case{"LaterAssetLineReplacesTheMapping", "a:\n X\n\nb:\n x\n\n",
             [](BuildDatabase& d) { EXPECT_EQ(d.GetBundleName("X"), "b"); }},
        Case{"AssetLinesOutsideABlockAreIgnored", " Stray\nui:\n\n",
             [](BuildDatabase& d) { EXPECT_EQ(d.GetBundleName("Stray"), std::nullopt); }},
        Case{"CrLfAndCrEndLinesAndAByteOrderMarkIsSkipped", "\xEF\xBB\xBFui:c\r\n A\r B\r\n\r\n",
             [](BuildDatabase& d) {
                 // If the three mark bytes were kept, they would become part of the name and "ui"
                 // would not be found. A lone CR ends a line just as CR LF does, so A and B are
                 // separate assets.
                 EXPECT_THAT(d.GetAssetPaths("ui"), ElementsAre("A", "B"));
                 EXPECT_THAT(d.GetBundleDependencies("ui", false), ElementsAre("c"));
             }}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    const char* build;
    int line;  // where loading stops
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class FormatErrorCase : public BuildDatabaseTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(FormatErrorCase, StopsAtTheLineKeepingWhatWasRead) {
    // The added newline closes a last block in `build` that is still open, and the "later" block
    // shows whether reading went on after the error.
    With(std::string("ok:\n Assets/Ok\n\n") + GetParam().build + "\nlater:\n Assets/Later\n\n");
    EXPECT_EQ(db.GetBundleName("Assets/Ok"), "ok");
    EXPECT_THAT(db.GetAssetPaths("ok"), ElementsAre("Assets/Ok"));
    EXPECT_EQ(db.GetBundleName("Assets/Later"), std::nullopt);
    // A broken manifest still counts as loaded: what came before the bad line stays in use and the
    // file is not read again, hence one error for three queries.
    EXPECT_TRUE(db.loaded());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("line " + std::to_string(GetParam().line)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatErrorCase,
    ::testing::Values(BadCase{"PackLineWithTwoFields", "@pack/12", 4}, BadCase{"OffsetNotAnInteger", "@pack/x/12", 4},
                      BadCase{"SizeNotAnInteger", "@pack/1/1.5", 4}, BadCase{"DependencyKeyTwice", "OK:z", 4},
                      BadCase{"AssetKeyTwice", "ok\n", 5}, BadCase{"PackKeyTwice", "p\n@f/1/2\n\np:\n@f/3/4\n", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildDatabaseTest, MissingFileLogsEveryQueryAndAnswersAsForAnUnlistedName) {
    fs.Put(Location::Update, "_build", "ui:\n A\n\n");  // the update location is never consulted
    EXPECT_EQ(db.GetBundleName("A"), std::nullopt);
    EXPECT_THAT(db.GetAllBundleNames(), IsEmpty());
    // The outputs start with values a miss must overwrite, so the checks below show that they are
    // reset and not just left alone.
    Location l = Location::Download;
    std::string f = "x";
    int64_t o = 7, s = 7;
    fs.Put(Location::Initial, "ui", "bytes");
    EXPECT_FALSE(db.LocateBundle("ui", l, f, o, s));
    EXPECT_EQ(l, Location::Initial);
    EXPECT_EQ(f, "");
    EXPECT_EQ(o, 0);
    EXPECT_EQ(s, 0);
    EXPECT_FALSE(db.loaded());
    // One error for each of the three queries so far, as a missing file is looked for again each
    // time.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], BuildDatabase::kMissingFileError);
    With("ui:\n A\n\n");
    EXPECT_EQ(db.GetBundleName("A"), "ui");  // found on a later query
}

TEST_F(BuildDatabaseTest, DownloadOverlayWinsForTheManifestAndForBundles) {
    With("ui:\n Old\n\n", Location::Initial);
    // The downloaded manifest replaces the shipped one as a whole. The two are not merged, so
    // "Old" is unknown afterwards.
    With("ui:\n New\n@scenes.pack/100/50\n\nfonts:\n F\n\n", Location::Download);
    EXPECT_EQ(db.GetBundleName("New"), "ui");
    EXPECT_EQ(db.GetBundleName("Old"), std::nullopt);

    fs.Put(Location::Initial, "scenes.pack", std::string(200, 'p'));
    Location l;
    std::string f;
    int64_t o = 0, s = 0;
    // The manifest comes from Download but the pack exists only in Initial, so the two are located
    // separately. Offset 100 and size 50 come from the pack line, not from the 200-byte file.
    ASSERT_TRUE(db.LocateBundle("UI", l, f, o, s));
    EXPECT_EQ(l, Location::Initial);
    EXPECT_EQ(f, "scenes.pack");
    EXPECT_EQ(o, 100);
    EXPECT_EQ(s, 50);

    // With no pack line the bundle is a file of its own name, starting at 0 and as long as the
    // file.
    fs.Put(Location::Initial, "fonts", "0123456789");
    ASSERT_TRUE(db.LocateBundle("fonts", l, f, o, s));
    EXPECT_EQ(l, Location::Initial);
    EXPECT_EQ(s, 10);
    fs.Put(Location::Download, "fonts", "01234");
    // This one-byte file must be passed over: the size found below is 5, from Download.
    fs.Put(Location::Update, "fonts", "0");
    ASSERT_TRUE(db.LocateBundle("fonts", l, f, o, s));
    EXPECT_EQ(l, Location::Download);
    EXPECT_EQ(f, "fonts");
    EXPECT_EQ(o, 0);
    EXPECT_EQ(s, 5);
    EXPECT_FALSE(db.LocateBundle("nothing", l, f, o, s));
}
