/*
 * Builds the header map of one answer from lines fed in the order they arrived. lastName_ carries
 * the latest header's name over to the next call, so that a continuation line can find its value,
 * and a status line resets it together with the map.
 */
#include "platform/engine/web/ResponseHeaderReader.h"

namespace engine::web {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

bool ResponseHeaderReader::AddLine(std::string_view raw) {
    if (raw.starts_with("HTTP/")) {
        statusLine_ = std::string(Trim(raw));
        headers_.clear();
        lastName_.clear();
        return true;
    }
    if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) {
        // Before an answer's first header lastName_ is empty, and an empty name is never stored,
        // so a stray continuation line is dropped.
        auto it = headers_.find(lastName_);
        const std::string_view more = Trim(raw);
        if (it != headers_.end() && !more.empty()) it->second += (it->second.empty() ? "" : " ") + std::string(more);
        return false;
    }
    const std::string_view line = Trim(raw);
    const size_t colon = line.find(':');
    if (line.empty() || colon == std::string_view::npos) return false;
    std::string name(Trim(line.substr(0, colon)));
    if (name.empty()) return false;
    std::string value(Trim(line.substr(colon + 1)));
    auto [it, added] = headers_.emplace(name, value);
    // "a" then "b" gives "a, b"; an empty repeat adds no separator.
    if (!added && !value.empty()) it->second += (it->second.empty() ? "" : ", ") + value;
    lastName_ = std::move(name);
    return false;
}

}  // namespace engine::web
