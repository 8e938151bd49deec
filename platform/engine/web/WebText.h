#pragma once
// Small text helpers of the web layer: form encoding, percent-decoding, status texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/web/WebResponse.h"

namespace engine::web {

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, space becomes '+',
// every other byte becomes %XX.
std::string FormUrlEncode(const NameValueList& fields);

// The text without the spaces and tabs around it (the optional whitespace HTTP allows around a
// header value and inside a Range value).
std::string_view TrimSpacesAndTabs(std::string_view text);

// Decodes %XX sequences; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// "Not Found" for 404, "OK" for 200, ...; empty for a code it does not know.
const char* ReasonPhrase(long code);

// The error text of an HTTP failure: the status line as the server sent it, with the
// standard reason phrase added when the line has none (HTTP/2 sends none).
std::string StatusErrorText(std::string_view statusLine, long code);

bool IsLocalAddress(std::string_view url);  // file:// or jar:file://

// The error of an answer that passed its size bound: `requestBound` when the request asked for
// that many bytes itself (a range), else the engine-wide net.maxBodyBytes.
std::string BodyTooLargeText(std::string_view url, uint64_t limit, bool requestBound);

// The bound a request's body is held to: its own when it set one, else the engine's.
inline uint64_t BodyLimit(uint64_t requestBound, uint64_t engineBound) {
    return requestBound > 0 ? requestBound : engineBound;
}
// An error answer (status 400 or more) keeps its status and the first bytes of its body, at
// least 16 KiB of it to read even when the range asked for was tiny; the rest is not read.
inline uint64_t ErrorBodyLimit(uint64_t bound, uint64_t engineBound) {
    constexpr uint64_t kReadable = 16 * 1024;
    return bound > kReadable ? bound : (engineBound < kReadable ? engineBound : kReadable);
}

}  // namespace engine::web
