/*
 * Writes and reads the text form of a release description, refusing a text at its first malformed
 * line instead of returning part of it. Parse takes the lines in turn, the header first, and hands
 * every later one to ParseEntry; both report through LineError, which adds the line number. Find
 * then serves lookups by name on the result.
 */
#include "update/verify/ContentSums.h"

#include <charconv>
#include <set>

#include "update/karvo/Errors.h"
#include "update/sdk/ContentName.h"

namespace KarvoSDK {

namespace {

constexpr std::string_view kHeader = "corvane-sums/1/";

Karvo::FormatException LineError(size_t line, const std::string& what) {
    return Karvo::FormatException(std::string(ContentSums::kFileName) + " line " + std::to_string(line) + ": " + what);
}

// True for an empty text too, so the caller checks the length itself.
bool IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

SumsEntry ParseEntry(std::string_view line, size_t number) {
    size_t first = line.find('/');
    size_t second = first == std::string_view::npos ? first : line.find('/', first + 1);
    // Exactly two slashes: "ui/1024/<hash>" has them at 2 and 7, which makes the size the 4
    // characters from 3. With no slash at all, second is npos as well and the same test refuses
    // the line.
    if (second == std::string_view::npos || line.find('/', second + 1) != std::string_view::npos)
        throw LineError(number, "expected name/size/sha256");
    SumsEntry e{std::string(line.substr(0, first)), 0, std::string(line.substr(second + 1))};
    if (auto problem = ContentName::Problem(e.name)) throw LineError(number, "the name " + *problem);
    std::string_view size = line.substr(first + 1, second - first - 1);
    auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), e.size);
    // from_chars stops at the first character it cannot use, so "12a" yields 12 with end short of
    // the text, and comparing end refuses it. A number too large for int64_t shows up in ec.
    if (size.empty() || ec != std::errc() || end != size.data() + size.size() || e.size < 0)
        throw LineError(number, "the size is not a decimal number");
    if (e.sha256.size() != 64 || !IsLowerHex(e.sha256))
        throw LineError(number, "the SHA-256 is not 64 lowercase hexadecimal digits");
    return e;
}

}  // namespace

std::string ContentSums::Format(const ContentSums& sums) {
    std::string out = std::string(kHeader) + sums.version + "\n";
    for (const auto& e : sums.entries) out += e.name + "/" + std::to_string(e.size) + "/" + e.sha256 + "\n";
    return out;
}

ContentSums ContentSums::Parse(std::string_view text) {
    ContentSums sums;
    std::set<std::string, std::less<>> names;
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // number still counts the lines already read, hence the + 1. A text cut off inside its
        // last line is caught here.
        if (end == std::string_view::npos) throw LineError(number + 1, "the line does not end in a line feed");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (++number == 1) {
            if (line.substr(0, kHeader.size()) != kHeader)
                throw LineError(1, "expected the header corvane-sums/1/<content version>");
            sums.version = std::string(line.substr(kHeader.size()));
            if (sums.version.empty() || sums.version.find('/') != std::string::npos)
                throw LineError(1, "the content version is empty or holds a \"/\"");
            continue;
        }
        SumsEntry e = ParseEntry(line, number);
        // insert copies the name, so e is still whole for the move below.
        if (!names.insert(e.name).second) throw LineError(number, "names " + e.name + " a second time");
        sums.entries.push_back(std::move(e));
    }
    if (number == 0) throw LineError(1, "the file is empty");
    return sums;
}

// The pointer leads into entries and holds until that vector changes or goes away.
const SumsEntry* ContentSums::Find(std::string_view name) const {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace KarvoSDK
