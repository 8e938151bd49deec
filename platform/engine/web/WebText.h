#pragma once
// Small text helpers of the web layer: form encoding, percent-decoding, status texts.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/web/WebResponse.h"

namespace engine::web {

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, space becomes '+',
// every other byte becomes %XX.
std::string FormUrlEncode(const NameValueList& fields);

// Decodes %XX sequences; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// "Not Found" for 404, ...; empty for a code it does not know.
const char* ReasonPhrase(long code);

// The error text of an HTTP failure: the status line as the server sent it, with the
// standard reason phrase added when the line has none (HTTP/2 sends none).
std::string StatusErrorText(std::string_view statusLine, long code);

bool IsLocalAddress(std::string_view url);  // file:// or jar:file://

}  // namespace engine::web
