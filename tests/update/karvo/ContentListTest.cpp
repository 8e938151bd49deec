// The content list text: writing, reading with every line terminator, and the malformed lines
// that stop a parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/MemoryStream.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Errors.h"

using engine::io::MemoryStream;
using Karvo::ContentList;
using Karvo::FileItem;
using Karvo::FormatException;

namespace {

// The list treats a hash as plain text: these have the usual 32 digits, but cases below use "h1"
// or "h" and parse as well.
const std::string kHashA = "0cc175b9c0f1b6a831c399e269772661";
const std::string kHashB = "92eb5ffee6ae2fec3ad71c777531578f";

TEST(ContentListTest, WritesOneCrLfTerminatedLinePerEntryAndReadsThemBack) {
    std::vector<FileItem> list{FileItem("a", 0, kHashA), FileItem("b", 10, kHashB)};
    MemoryStream stream;
    ContentList::Write(stream, list);
    // Write closes the stream it is given, and ToArray must still return the bytes after that.
    EXPECT_TRUE(stream.IsClosed());
    std::vector<uint8_t> bytes = stream.ToArray();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a/0/" + kHashA + "\r\nb/10/" + kHashB + "\r\n");

    MemoryStream in(bytes);
    EXPECT_EQ(ContentList::Parse(in), list);
    EXPECT_TRUE(in.IsClosed());
}

TEST(ContentListTest, ReadsEveryLineTerminatorAndKeepsOrder) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Every text must give the same two entries, z before a, so a parser that sorted them would
    // fail. The name z also ends the escape \xBF in the byte order mark case: a hex digit such as
    // a would be read as part of it.
    const Case kCases[] = {
        {"LF", "z/1/h1\na/2/h2\n"},
        {"CR LF", "z/1/h1\r\na/2/h2\r\n"},
        {"CR", "z/1/h1\ra/2/h2\r"},
        {"mixed, no final terminator", "z/1/h1\r\na/2/h2"},
        {"byte order mark", "\xEF\xBB\xBFz/1/h1\na/2/h2\n"},
        {"extra fields ignored", "z/1/h1/extra\na/2/h2/x/y\n"},
        {"sign and spaces", "z/+1/h1\na/ 2 /h2\n"},
    };
    const std::vector<FileItem> expected{FileItem("z", 1, "h1"), FileItem("a", 2, "h2")};
    for (const Case& c : kCases) {
        EXPECT_EQ(ContentList::Parse(std::string_view(c.text)), expected) << c.name;
        MemoryStream stream(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size()));
        EXPECT_EQ(ContentList::Parse(stream), expected) << c.name << " (stream)";
    }
}

TEST(ContentListTest, LongListsSpanManyReadBuffers) {
    // Lines cross the reader's 64 KiB blocks, a CR LF pair among them.
    std::vector<FileItem> list;
    // Lines of about 50 bytes make roughly 1 MB, some fifteen blocks. The growing numbers vary the
    // line length, so block ends fall at different places within a line.
    for (int i = 0; i < 20000; ++i) list.emplace_back("file_" + std::to_string(i), i * 7, kHashA);
    MemoryStream out;
    ContentList::Write(out, list);
    MemoryStream in(out.ToArray());
    EXPECT_EQ(ContentList::Parse(in), list);
}

TEST(ContentListTest, MalformedLinesStopTheParseNamingTheLine) {
    struct Case {
        std::string text;
        const char* mentions;
    };
    const Case kCases[] = {
        {"a/1/h\n\nb/2/h\n", "line 2"},            // an empty line
        {"a/1/h\nb/2\n", "line 2"},                // two fields
        {"a/x/h\n", "line 1"},                     // not a number
        {"a/1.5/h\n", "line 1"},                   // not an integer
        {"a//h\n", "line 1"},                      // empty size
        {"a/99999999999999999999/h\n", "line 1"},  // beyond 64 bits
        {"a/1/h\r\n\r\n", "line 2"},               // a blank line at the end
    };
    for (const Case& c : kCases) {
        // Caught by hand because the message is checked too. A missing error is recorded and the
        // loop goes on; an exception of another type leaves the loop and fails the test.
        try {
            ContentList::Parse(std::string_view(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(ContentListTest, NegativeAndLargeSizesRoundTrip) {
    // Sizes are signed 64-bit: -1 is kept as it is, and INT64_MAX, 19 digits long, is the largest
    // that fits. The 20 digits in the malformed cases do not.
    std::vector<FileItem> list{FileItem("n", -1, "h"), FileItem("big", INT64_MAX, "h")};
    EXPECT_EQ(ContentList::Parse(std::string_view(ContentList::Format(list))), list);
}

TEST(ContentListTest, StreamIsClosedAlsoWhenMalformed) {
    // One field instead of three, so Parse leaves by an exception and must close the stream on
    // that path as well.
    std::string text = "broken\n";
    MemoryStream stream(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    EXPECT_THROW(ContentList::Parse(stream), FormatException);
    EXPECT_TRUE(stream.IsClosed());
}

}  // namespace
