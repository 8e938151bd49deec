#pragma once
// What a backend hands back for one request: the outcome, the status, the headers and the body.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::web {

enum class WebResult {
    InProgress,           // not finished yet
    Success,              // an answer below 400 (or a local file read)
    ConnectionError,      // no answer: refused, unresolved, timed out, aborted, missing local file
    ProtocolError,        // an HTTP answer of 400 or more; its body is still readable
    DataProcessingError,  // the answer came but could not be decoded (corrupt package entry, ...)
};

const char* WebResultName(WebResult r);

// Header names compare ignoring ASCII case (header names are ASCII tokens).
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

// Ordered (name, value) pairs: request headers and form fields keep the caller's order.
using NameValueList = std::vector<std::pair<std::string, std::string>>;

struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    std::string error;  // empty on success
    long code = 0;      // HTTP status; 0 when there was no HTTP answer
    HeaderMap headers;  // a repeated header's values are joined with ", "
    std::vector<uint8_t> body;
};

}  // namespace engine::web
