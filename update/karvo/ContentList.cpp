/*
 * Turns content list text into FileItem entries and back. The stream form of Parse collects all
 * bytes and hands them to the string form, which cuts the text into lines, while the TextReader
 * form lets the reader do the cutting; both pass each line to ParseLine, with numbers counted from
 * 1 for the error messages. Entries keep the order of their lines and duplicates stay. Both stream
 * functions close the stream they are given, so a caller cannot go on using it.
 */
#include "update/karvo/ContentList.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "update/karvo/Errors.h"

namespace Karvo {

namespace {

// Content names and hashes are short; keep the quoted line in messages short too.
std::string Quote(std::string_view line) {
    constexpr size_t kMax = 80;
    if (line.size() <= kMax) return "'" + std::string(line) + "'";
    return "'" + std::string(line.substr(0, kMax)) + "...'";
}

// Accepts blanks around the number and one leading plus, which std::from_chars would reject, so "
// +12 " gives 12.
bool ParseInt64(std::string_view text, int64_t& out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus removed, "+-5" would otherwise parse as -5.
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
    // Digits followed by anything else, as in "12x", leave end short of the text; a value beyond
    // 64 bits sets ec. Both count as failure.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

FileItem ContentList::ParseLine(std::string_view line, size_t lineNumber) {
    size_t first = line.find('/');
    size_t second = first == std::string_view::npos ? first : line.find('/', first + 1);
    if (second == std::string_view::npos)
        throw FormatException("Content list line " + std::to_string(lineNumber) +
                              " does not have the three fields name/size/hash: " + Quote(line));
    size_t third = line.find('/', second + 1);
    std::string_view sizeText = line.substr(first + 1, second - first - 1);
    int64_t size = 0;
    if (!ParseInt64(sizeText, size))
        throw FormatException("Content list line " + std::to_string(lineNumber) +
                              " has a size that is not an integer: " + Quote(line));
    // In "a.lua/12/ab/x" the slashes are at 5, 8 and 11, so the size is "12" and the hash the two
    // characters from 9. Without a third slash, npos takes the rest of the line.
    std::string_view hash = line.substr(second + 1, third == std::string_view::npos ? third : third - second - 1);
    return FileItem(std::string(line.substr(0, first)), size, std::string(hash));
}

std::vector<FileItem> ContentList::Parse(TextReader& reader) {
    std::vector<FileItem> list;
    size_t lineNumber = 0;
    while (auto line = reader.ReadLine()) list.push_back(ParseLine(*line, ++lineNumber));
    return list;
}

std::vector<FileItem> ContentList::Parse(std::string_view text) {
    // The same line rules as TextReader, walked in place over the text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<FileItem> list;
    // A line of the format takes at least "n/0/" and 32 hex digits: no more entries can fit,
    // whatever the number of line breaks says.
    constexpr size_t kShortestLine = 36;
    // A text of 1000 bare line breaks reserves 1000 / 36 + 1 = 28 entries, not 1001. This is only
    // a starting capacity; the vector still grows if lines are shorter.
    list.reserve(
        std::min(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1, text.size() / kShortestLine + 1));
    size_t lineNumber = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        list.push_back(ParseLine(text.substr(pos, end - pos), ++lineNumber));
        pos = end + 1;
        // Skips the LF of a CR LF pair, which would otherwise count as an empty line and stop the
        // parse.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return list;
}

std::vector<FileItem> ContentList::Parse(engine::io::Stream& stream) {
    // Declared before the first read, so the stream is closed whether reading fails, parsing
    // throws or the list is returned.
    struct Closer {
        engine::io::Stream& s;
        ~Closer() {
            try {
                s.Close();
            } catch (...) {
                // A read-only stream has nothing left to lose at close.
            }
        }
    } closer{stream};
    // Reads in large blocks straight from the caller's stream (which stays the caller's).
    std::string text;
    // Only a hint that saves reallocations: the loop below runs until a read gives 0 bytes,
    // whatever the length said.
    if (stream.CanSeek()) text.reserve(static_cast<size_t>(std::max<int64_t>(0, stream.Length() - stream.Position())));
    std::vector<uint8_t> chunk(65536);
    for (;;) {
        int n = stream.Read(chunk.data(), 0, static_cast<int>(chunk.size()));
        if (n == 0) break;
        text.append(reinterpret_cast<const char*>(chunk.data()), static_cast<size_t>(n));
    }
    return Parse(std::string_view(text));
}

// Nothing is escaped, so a name must hold no slash or line break, or the line will not parse back
// to the same entry.
std::string ContentList::Format(const std::vector<FileItem>& list) {
    std::string text;
    for (const FileItem& f : list) {
        text += f.name;
        text += '/';
        text += std::to_string(f.size);
        text += '/';
        text += f.hash;
        text += "\r\n";
    }
    return text;
}

void ContentList::Write(engine::io::Stream& stream, const std::vector<FileItem>& list) {
    std::string text = Format(list);
    try {
        stream.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (...) {
        // A second failure while closing is swallowed so that the caller sees the original write
        // error.
        try {
            stream.Close();
        } catch (...) {
        }
        throw;
    }
    // Stands outside the try block, so a failing close reaches the caller and is not attempted
    // twice.
    stream.Close();
}

}  // namespace Karvo
