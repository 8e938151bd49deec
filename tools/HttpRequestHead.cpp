/*
 * Turns the raw text of a request head into method, target, version and a header map, or into
 * nothing at the first rule it breaks. Parse cuts the text at each CRLF, checks the first piece as
 * the request line and reads the rest as headers. Header and KeepAlive then answer from the stored
 * fields alone.
 */
#include "tools/HttpRequestHead.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/web/WebText.h"

namespace corvane::tools {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool ParseRequestLine(std::string_view line, HttpRequestHead& head) {
    const size_t s1 = line.find(' ');
    if (s1 == std::string_view::npos) return false;
    const size_t s2 = line.find(' ', s1 + 1);
    // A third space is refused, so "GET /a b HTTP/1.1" fails, and so does a double space after the
    // method.
    if (s2 == std::string_view::npos || line.find(' ', s2 + 1) != std::string_view::npos) return false;
    head.method = line.substr(0, s1);
    head.target = line.substr(s1 + 1, s2 - s1 - 1);
    head.version = line.substr(s2 + 1);
    return !head.method.empty() && std::all_of(head.method.begin(), head.method.end(), IsTokenChar) &&
           !head.target.empty() && head.target[0] == '/' && (head.version == "HTTP/1.1" || head.version == "HTTP/1.0");
}

}  // namespace

std::optional<HttpRequestHead> HttpRequestHead::Parse(std::string_view text) {
    HttpRequestHead head;
    // Without a CRLF, end is npos: the whole text is the request line and the header loop is
    // skipped.
    size_t end = text.find("\r\n");
    if (!ParseRequestLine(text.substr(0, end), head)) return std::nullopt;
    size_t count = 0;
    while (end != std::string_view::npos) {
        const size_t start = end + 2;
        end = text.find("\r\n", start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty line also counts here and then fails for want of a colon, so text that still
        // ends in CRLF is refused.
        if (++count > kMaxHeaders) return std::nullopt;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        const std::string_view name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), IsTokenChar)) return std::nullopt;
        head.headers[Lower(name)] = engine::web::TrimSpacesAndTabs(line.substr(colon + 1));
    }
    return head;
}

// Parse lower-cased the keys, so a name with capitals finds nothing.
std::string HttpRequestHead::Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? "" : it->second;
}

bool HttpRequestHead::KeepAlive() const {
    const std::string connection = Lower(Header("connection"));
    const std::string length = Header("content-length");
    // Unread body bytes would be taken for the next request on the same connection, so it must
    // close.
    if (!length.empty() && length != "0") return false;  // a body we do not read
    if (!Header("transfer-encoding").empty()) return false;
    return version == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
}

}  // namespace corvane::tools
