#pragma once
// The head of one HTTP/1.x request as `corvane serve` reads it: the request line
// ("GET /path HTTP/1.1") and the header lines, without the blank line that ends them.
//
// Parse refuses (nullopt, answered 400) a head whose request line is not three parts
// separated by single spaces, whose version is not HTTP/1.0 or HTTP/1.1, whose target does
// not start with '/', whose header line has no colon or a name with spaces, or that has more
// than kMaxHeaders header lines. Header names are lower-cased; a repeated header keeps its
// last value. The caller bounds the head's size.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::tools {

struct HttpRequestHead {
    static constexpr size_t kMaxHeaders = 100;

    std::string method;
    std::string target;
    std::string version;
    std::map<std::string, std::string> headers;

    static std::optional<HttpRequestHead> Parse(std::string_view head);
    // The header's value, "" when absent.
    std::string Header(const std::string& lowerName) const;
    // Whether the connection stays open after the answer (HTTP/1.1 unless "Connection:
    // close"; HTTP/1.0 only with "Connection: keep-alive"; never after a request body).
    bool KeepAlive() const;
};

}  // namespace corvane::tools
