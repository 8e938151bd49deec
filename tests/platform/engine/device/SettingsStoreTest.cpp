/*
 * Checks that settings come back exactly, across connections, processes, kinds of value and odd
 * keys, and that a failed open is reported. The store is a database file with a write-ahead log
 * and is opened on first use, not by the constructor. Several tests write through one store and
 * read through a fresh one on the same path, so the values have to come from disk. For the
 * cross-process test this program starts itself again with an environment variable set; a global
 * initialiser sees it, writes and ends the process before main.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/SettingsStore.h"
#include "tests/support/TempDir.h"

// POSIX leaves it to the program to declare this.
extern char** environ;

using engine::SettingsStore;
using testing_support::TempDir;

namespace {

constexpr const char* kChildDbVariable = "CORVANE_SETTINGS_CHILD_DB";
// Holds quotes and letters outside ASCII, so quoting and encoding are tested too. It must stay
// above kRanAsChild, whose initialiser uses it: globals of one source file are built from top to
// bottom.
const std::string kChildName = "玩家 'one'";

// When this test program is started as the writer of the cross-process test, it writes,
// then kills itself before any destructor or close can run, and never reaches main.
[[maybe_unused]] const bool kRanAsChild = [] {
    const char* db = std::getenv(kChildDbVariable);
    // In a normal run the variable is absent and the tests go on as usual.
    if (!db) return false;
    try {
        SettingsStore store(db);
        store.SetInt("coins", 1234);
        store.SetFloat("volume", 0.25f);
        store.SetString("name", kChildName);
    } catch (...) {
        // The parent expects death by a signal, so an exit code tells it that a write failed.
        _exit(3);
    }
    raise(SIGKILL);
    return true;
}();

// Runs this program as the writer for `db`; returns its wait status.
int RunWriterProcess(const std::string& db) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildDbVariable) + "=" + db);
    // Holds raw pointers into the strings of env, so it is filled only once env has stopped
    // growing; a later push_back could move the strings and leave the pointers dangling. The list
    // must end with a null.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Linux gives the running program here, whatever name or folder it was started from.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    pid_t pid = 0;
    // -1 does not read as a death by SIGKILL, so the caller's check also fails when the program
    // could not be started.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Declared before store, because the store's path is made from it and the folder must outlive
    // the store.
    TempDir dir;
    SettingsStore store{dir / "settings.db"};
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesWrittenByAnotherProcessThatDiesAtOnceAreReadHere) {
    store.SetInt("coins", 1);  // this connection is open and has read the file before
    int status = RunWriterProcess(store.path());
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;

    // A value remembered by this connection would still read 1; the 1234 has to come from the
    // other process.
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("name"), kChildName);

    SettingsStore fresh(store.path());
    EXPECT_EQ(fresh.GetInt("coins"), 1234);
    EXPECT_EQ(fresh.GetString("name"), kChildName);
}

TEST_F(SettingsStoreTest, EachGetterSeesOnlyItsOwnKindAndOtherwiseGivesTheFallback) {
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    store.SetString("digits", "12");
    store.SetFloat("whole", 3.0f);

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // Fallbacks are -1, -1.5 and "none".
    const Case cases[] = {
        {"i", 7, -1.5f, "none"},       {"f", -1, 2.5f, "none"},
        {"s", -1, -1.5f, "text"},      {"digits", -1, -1.5f, "12"},  // a text of digits is no integer
        {"whole", -1, 3.0f, "none"},                                 // a whole real stays a real
        {"absent", -1, -1.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "none"), c.asString);
    }
    // Without a fallback argument a missing key reads as 0 or as empty text.
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetString("absent"), "");
}

TEST_F(SettingsStoreTest, ValuesComeBackExactlyThroughAFreshConnection) {
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    // 0.1f shows any loss of precision and 1e-40f is a subnormal number. -0.0f equals 0 under ==,
    // which is why the signs are compared as well.
    const float floats[] = {0.1f, -1e30f, 1e-40f, INFINITY, -0.0f};
    // The length 10 carries the text past its inner null; without it the string would end after
    // "nul".
    const std::string texts[] = {"", std::string("nul\0inside", 10), "汉字 and emoji \xF0\x9F\x98\x80",
                                 std::string(100000, 'x')};
    for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) store.SetString("text" + std::to_string(i), texts[i]);

    SettingsStore fresh(store.path());
    // 99 is not among the stored numbers, so a missing key cannot pass for a stored 0.
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(fresh.GetInt("int" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) {
        float got = fresh.GetFloat("float" + std::to_string(i), 99);
        EXPECT_EQ(got, floats[i]);
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i]));
    }
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(fresh.GetString("text" + std::to_string(i), "?"), texts[i]);
}

TEST_F(SettingsStoreTest, SettingAnotherKindReplacesTheValueAndItsKind) {
    store.SetInt("k", 5);
    store.SetString("k", "five");
    // A key holds one value of one kind: storing the text drops the 5, and an int getter then
    // gives its fallback rather than trying to convert.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    store.SetFloat("k", 5.5f);
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("k"), 5.5f);
    store.SetInt("k", 6);
    EXPECT_EQ(store.GetInt("k"), 6);
    EXPECT_EQ(store.GetFloat("k", -1), -1);
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesOneKeyAndDeleteAllEveryGameSettingButNotDeviceValues) {
    store.SetInt("a", 1);
    store.SetString("b", "2");
    std::string id = store.DeviceValue("id", "first");

    store.DeleteKey("a");
    // Deleting a key that was never set is no error.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_TRUE(store.HasKey("b"));

    store.SetFloat("c", 3);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    // If DeleteAll had wiped the stored "first", this call would store and return "second".
    EXPECT_EQ(store.DeviceValue("id", "second"), id);

    store.SetInt("a", 4);  // the store stays usable
    EXPECT_EQ(SettingsStore(store.path()).GetInt("a"), 4);
}

TEST_F(SettingsStoreTest, TheFirstDeviceValueStoredWinsAcrossConnections) {
    // The second argument is only an offer: it is stored if the name has no value yet, and in
    // either case the stored value is returned.
    EXPECT_EQ(store.DeviceValue("id", "first"), "first");
    EXPECT_EQ(store.DeviceValue("id", "second"), "first");
    EXPECT_EQ(SettingsStore(store.path()).DeviceValue("id", "third"), "first");
    EXPECT_EQ(store.DeviceValue("other", "x"), "x");
}

TEST_F(SettingsStoreTest, KeysAndValuesThatLookLikeSqlStayData) {
    const std::string keys[] = {
        "'; DROP TABLE settings; --", "a\"b", "it's", "", "%", "_", "key = ?1", "x' OR '1'='1",
    };
    // Each key holds the next key as its value, and the last holds the first. So each string is
    // tried both as key and as value, and a mixed-up row shows at once.
    for (size_t i = 0; i < std::size(keys); ++i) store.SetString(keys[i], keys[(i + 1) % std::size(keys)]);
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(store.HasKey(keys[i]));
        EXPECT_EQ(store.GetString(keys[i], "?"), keys[(i + 1) % std::size(keys)]);
    }
    EXPECT_FALSE(store.HasKey("x"));  // no pattern matched more than its own key
    // In an SQL pattern % matches everything and _ any one character. As a key it must remove its
    // own row and leave "_" in place.
    store.DeleteKey("%");
    EXPECT_TRUE(store.HasKey("_"));
    EXPECT_FALSE(store.HasKey("%"));
}

TEST(SettingsStoreOpen, OpensOnFirstUseAndCreatesTheFolder) {
    TempDir dir;
    const std::string path = dir / "deep/er/settings.db";
    SettingsStore store(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Even a question opens the store, which makes the missing folders and the file; the
    // constructor alone has not created it.
    EXPECT_FALSE(store.HasKey("x"));
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A new file is built under a temporary name and linked into place: a start stopped while
// building leaves that name behind, never a half-made store.
TEST(SettingsStoreOpen, ANewFileIsMadeWholeBesideWhatAStoppedStartLeftBehind) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    // These bytes are no database, so the new store must neither take them over nor be stopped by
    // them.
    dir.Write("settings.db.new.1", std::string(4096, 'g'));  // a stopped start's half-built file
    {
        // The inner scope closes the store before the folder is listed.
        SettingsStore store(path);
        store.SetString("name", "one");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.str()))
        names.push_back(entry.path().filename().string());
    // Allowed are the leftover itself and names such as settings.db or settings.db-wal. Any other
    // name with .new. in it would be a temporary file that the store failed to remove.
    for (const std::string& name : names)
        EXPECT_TRUE(name == "settings.db.new.1" ||
                    (name.rfind("settings.db", 0) == 0 && name.find(".new.") == std::string::npos))
            << name;
    SettingsStore again(path);
    EXPECT_EQ(again.GetString("name"), "one");
}

// Closing leaves the write-ahead log in place (its commits are already durable); it is copied
// into the file by a later open, so many short runs never let it grow past about a hundred pages.
TEST(SettingsStoreOpen, TheLogStaysSmallOverManyShortRuns) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    for (int run = 0; run < 300; ++run) {
        SettingsStore store(path);
        // Each run adds one to what the run before it stored, so a total of 300 shows that no
        // commit was lost on the way.
        store.SetInt("visits", store.GetInt("visits") + 1);
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("visits"), 300);
    std::error_code ec;
    const auto log = std::filesystem::file_size(path + "-wal", ec);
    // A log that does not exist sets ec and passes too. Otherwise it must stay below 600 * 1024 =
    // 614400 bytes after 301 opens.
    EXPECT_TRUE(ec || log < 600 * 1024) << log << " bytes of log";
}

TEST(SettingsStoreOpen, AFileThatCannotBeOpenedGivesAnErrorNamingItsPath) {
    TempDir dir;
    const std::string notAFolder = dir.Write("plain-file", "x");
    const std::string notADatabase = dir.Write("garbage.db", std::string(4096, 'g'));
    // Three kinds of failure: a parent folder that is really a plain file, a file that is no
    // database, and a folder where the file should be.
    for (const std::string& path : {notAFolder + "/settings.db", notADatabase, dir.str()}) {
        SCOPED_TRACE(path);
        // Stands outside the try because constructing must not throw; the error is due at the
        // first use.
        SettingsStore store(path);
        try {
            store.SetInt("k", 1);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_THROW(store.GetInt("k"), std::runtime_error);  // tried again, fails again
    }
}
