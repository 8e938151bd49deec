/*
 * Turns the web layer's values into text and back: result names, header-name order, form bodies,
 * percent-decoding and error messages. FormUrlEncode builds on AppendEncoded and PercentDecode on
 * HexValue, while StatusErrorText falls back on ReasonPhrase when the server gave no reason. The
 * functions share no changing state, so they can be called in any order.
 */
#include "platform/engine/web/WebText.h"

#include <algorithm>
#include <cctype>

namespace engine::web {

const char* WebResultName(WebResult r) {
    switch (r) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

// Compares byte by byte in lower case, and when one name is a prefix of the other the shorter
// sorts first: "Accept" comes before "accept-encoding". SameName relies on names that differ only
// in case being unordered here.
bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast matters: std::tolower is undefined for a negative char, which a byte above 127
        // can be.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

namespace {

void AppendEncoded(std::string& out, std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    // Works on bytes, not characters, so a UTF-8 "é" (C3 A9) becomes "%C3%A9". Being unsigned, c
    // >> 4 stays within 0 to 15 and can index the hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormUrlEncode(const NameValueList& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Testing the output is enough to place separators, since even a field with an empty name
        // and value has written its '='. The fields (a, "1 2") and (b, "x&y") give
        // "a=1+2&b=x%26y".
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

std::string_view TrimSpacesAndTabs(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // At least one other character exists here, so the search from the end succeeds. For "\t ab "
    // the first is at 2 and the last at 3, which gives length 2. The result views the caller's
    // text and must not outlive it.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied unchanged. "%41"
        // gives 4 * 16 + 1 = 65, an "A". Decoded output is not scanned again, so "%2541" becomes
        // "%41", and '+' is left alone.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* ReasonPhrase(long code) {
    switch (code) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Range Not Satisfiable";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            // Empty rather than null, because StatusErrorText reads the first character to tell
            // whether there is a phrase.
            return "";
    }
}

std::string StatusErrorText(std::string_view statusLine, long code) {
    std::string line(statusLine);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (line.empty()) line = "HTTP/1.1 " + std::to_string(code);
    // "HTTP/2 404" has two words; add the reason phrase so every failure reads the same.
    size_t firstSpace = line.find(' ');
    // A second space means a reason is present. "HTTP/2 404 " was trimmed to a single space above,
    // so it becomes "HTTP/2 404 Not Found"; a code without a known phrase leaves the line as it
    // is.
    bool hasReason = firstSpace != std::string::npos && line.find(' ', firstSpace + 1) != std::string::npos;
    if (!hasReason && *ReasonPhrase(code)) line += std::string(" ") + ReasonPhrase(code);
    return line;
}

bool IsLocalAddress(std::string_view url) { return url.starts_with("file://") || url.starts_with("jar:file://"); }

std::string BodyTooLargeText(std::string_view url, uint64_t limit, bool requestBound) {
    std::string text =
        "The answer from '" + std::string(url) + "' is longer than the " + std::to_string(limit) + " bytes ";
    return text + (requestBound ? "asked for" : "an answer may have (net.maxBodyBytes)");
}

}  // namespace engine::web
