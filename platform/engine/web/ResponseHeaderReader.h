#pragma once
// Collects the header lines of an HTTP answer as the transport hands them over, one line at a
// time (with or without their line end):
//   - a status line ("HTTP/1.1 206 Partial Content") begins a new answer (after a redirect or an
//     interim 1xx) and drops the headers read so far;
//   - "Name: value" adds a header, names compared ignoring case; a repeated header's values
//     are joined with ", ";
//   - a line starting with a space or tab continues the previous header's value (old style);
//   - anything else (a line without a colon or with an empty name, the blank line ending the
//     headers) is ignored.
// Names and values are trimmed of spaces, tabs and line ends. The caller bounds the total size.
#include <string>
#include <string_view>

#include "platform/engine/web/WebResponse.h"

namespace engine::web {

class ResponseHeaderReader {
public:
    // True when the line was a status line (a new answer begins).
    bool AddLine(std::string_view raw);

    const std::string& statusLine() const { return statusLine_; }
    const HeaderMap& headers() const { return headers_; }
    HeaderMap TakeHeaders() { return std::move(headers_); }

private:
    std::string statusLine_;
    HeaderMap headers_;
    std::string lastName_;
};

}  // namespace engine::web
