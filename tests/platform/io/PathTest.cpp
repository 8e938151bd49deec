// Path helpers, case by case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/io/IoErrors.h"
#include "platform/io/Path.h"

namespace engine::io {
namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(PathTest, GetFileName) {
    // Slash and backslash both separate, and whichever comes last decides: "a/b\\c" and "a\\b/c"
    // each give "c". A path that ends in a separator has an empty name, not the name of its last
    // directory.
    const Case cases[] = {
        {"a/b/c.txt", "c.txt"},        {"c.txt", "c.txt"}, {"a/b/", ""},   {"", ""}, {"/", ""}, {"/x", "x"},
        {"Lua\\main.lua", "main.lua"}, {"a/b\\c", "c"},    {"a\\b/c", "c"}};
    for (const auto& c : cases) EXPECT_EQ(Path::GetFileName(c.in), c.out) << c.in;
}

TEST(PathTest, GetFileNameWithoutExtension) {
    // The cut is at the last dot of the name, so "c.tar.gz" keeps "c.tar", and ".profile" is all
    // extension and leaves nothing.
    const Case cases[] = {{"a/b/c.txt", "c"}, {"c.tar.gz", "c.tar"}, {".profile", ""}, {"noext", "noext"},
                          {"a.", "a"},        {"d.x/file", "file"},  {"x\\y.lua", "y"}};
    for (const auto& c : cases) EXPECT_EQ(Path::GetFileNameWithoutExtension(c.in), c.out) << c.in;
}

TEST(PathTest, GetExtension) {
    // A dot counts when it comes after the last separator, so "d.x/file" has no extension. A final
    // dot with nothing behind it gives "" rather than ".".
    const Case cases[] = {{"a/b.txt", ".txt"},      {"c.tar.gz", ".gz"}, {"a/b", ""},       {"a.", ""},
                          {".profile", ".profile"}, {"d.x/file", ""},    {"d.x\\file", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(Path::GetExtension(c.in), c.out) << c.in;
    EXPECT_TRUE(Path::HasExtension("a.b"));
    EXPECT_FALSE(Path::HasExtension("a.b/c"));
}

TEST(PathTest, GetDirectoryName) {
    // A trailing separator is what gets removed from "a/b/", so the result is "a/b" and not "a".
    // The root survives as the parent of "/a", while "/" itself has no parent.
    const Case cases[] = {{"a/b/c", "a/b"}, {"a/b/", "a/b"}, {"c", ""},      {"/a", "/"},
                          {"/", ""},        {"a//b", "a"},   {"/a/b", "/a"}, {"Data\\Lua\\main.lua", "Data\\Lua"},
                          {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(Path::GetDirectoryName(c.in), c.out) << c.in;
}

TEST(PathTest, ChangeExtension) {
    struct C {
        const char* path;
        const char* ext;
        const char* out;
    };
    // The new extension may come with or without its dot, and an empty one removes the old. "a."
    // with "z" must give "a.z", not a doubled dot.
    const C cases[] = {{"a/b.txt", ".bin", "a/b.bin"},   {"a/b.txt", "bin", "a/b.bin"}, {"a/b", ".lua", "a/b.lua"},
                       {"a/b.txt", "", "a/b"},           {"d.x/f", "y", "d.x/f.y"},     {"a.", "z", "a.z"},
                       {"x.tar.gz", ".zip", "x.tar.zip"}};
    for (const auto& c : cases) EXPECT_EQ(Path::ChangeExtension(c.path, c.ext), c.out) << c.path << " " << c.ext;
}

TEST(PathTest, Combine) {
    EXPECT_EQ(Path::Combine("a", "b"), "a/b");
    EXPECT_EQ(Path::Combine("a/", "b"), "a/b");
    EXPECT_EQ(Path::Combine("a\\", "b"), "a\\b");
    EXPECT_EQ(Path::Combine("", "b"), "b");
    EXPECT_EQ(Path::Combine("a", ""), "a");
    // A rooted part throws away what was joined before it.
    EXPECT_EQ(Path::Combine("a", "/abs"), "/abs");
    EXPECT_EQ(Path::Combine("a", "b", "c"), "a/b/c");
    EXPECT_EQ(Path::Combine("a", "b", "/r", "d", "e.txt"), "/r/d/e.txt");
    // Empty parts add no separator, and "y/" already brings its own.
    EXPECT_EQ(Path::Combine(std::vector<std::string>{"x", "", "y/", "z"}), "x/y/z");
    EXPECT_EQ(Path::Combine(std::vector<std::string>{}), "");
}

TEST(PathTest, IsPathRooted) {
    EXPECT_TRUE(Path::IsPathRooted("/a"));
    EXPECT_TRUE(Path::IsPathRooted("/"));
    EXPECT_FALSE(Path::IsPathRooted("a/b"));
    EXPECT_FALSE(Path::IsPathRooted(""));
    EXPECT_FALSE(Path::IsPathRooted("./a"));
}

TEST(PathTest, GetFullPath) {
    char cwd[4096];
    // Stop here on failure, because building a string from a null pointer is undefined.
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    std::string here = cwd;
    EXPECT_EQ(Path::GetFullPath("/a/./b/../c"), "/a/c");
    EXPECT_EQ(Path::GetFullPath("/a//b"), "/a/b");
    EXPECT_EQ(Path::GetFullPath("x/y"), Path::Combine(here, "x/y"));
    EXPECT_EQ(Path::GetFullPath("x/../y"), Path::Combine(here, "y"));
    EXPECT_THROW(Path::GetFullPath(""), ArgumentException);
}

}  // namespace
}  // namespace engine::io
