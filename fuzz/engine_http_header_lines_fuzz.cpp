// Fuzz target: an HTTP answer's header lines as a server may send them, split at line ends and
// fed one by one. Whatever arrives, every kept header has a non-empty name without a colon
// and a value without line ends or surrounding blanks, and the status line is the last one seen.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/web/ResponseHeaderReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::web::ResponseHeaderReader reader;
    std::string lastStatus;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(start, end - start);
        if (reader.AddLine(line) && !line.starts_with("HTTP/")) std::abort();
        if (line.starts_with("HTTP/")) lastStatus = reader.statusLine();
        start = end;
    }
    if (reader.statusLine() != lastStatus) std::abort();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (const auto& [name, value] : reader.headers()) {
        if (name.empty() || name.find(':') != std::string::npos) std::abort();
        if (value.find('\n') != std::string::npos) std::abort();
        if (!value.empty() && (blank(value.front()) || blank(value.back()))) std::abort();
    }
    return 0;
}
