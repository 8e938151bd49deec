/*
 * Decides whether a content name is a plain file name and turns a refusal into an exception.
 * Problem gives the first reason that applies, and Require puts it in the message together with
 * the escaped name.
 */
#include "update/sdk/ContentName.h"

#include "platform/io/IoErrors.h"

namespace KarvoSDK {

namespace {

// Names are shown with control characters escaped, so a NUL or a line break stays visible.
std::string Printable(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : name) {
        // Through unsigned char, bytes from 0x80 up are not negative and so pass unescaped, which
        // keeps UTF-8 names readable. A line feed comes out as \x0a.
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> ContentName::Problem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL character";
    // Tested before the general search for '/', so that "/a" gets the more exact reason.
    if (name.front() == '/') return "it is an absolute path";
    if (name.find('/') != std::string_view::npos) return "it holds '/'";
    if (name.find('\\') != std::string_view::npos) return "it holds '\\'";
    return std::nullopt;
}

void ContentName::Require(std::string_view name, Location location) {
    if (auto problem = Problem(name))
        throw engine::io::ArgumentException("The content name '" + Printable(name) + "' in location " +
                                            LocationName(location) + " is refused: " + *problem +
                                            ", and content names must be plain file names");
}

}  // namespace KarvoSDK
