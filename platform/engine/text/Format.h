#pragma once
// Composite formatting, the one text formatter every subsystem uses:
//
//     Format("loaded {0} of {1} ({2:F1} %)", 3, 4, 75.0)  ->  "loaded 3 of 4 (75.0 %)"
//
// A placeholder is "{index[,alignment][:format]}": the argument at `index`, padded with
// spaces to `alignment` characters (right-aligned, or left-aligned when negative; counted
// in UTF-16 units), written under `format` (numbers: NumberFormat.h). "{{" and "}}" stand
// for literal braces. Numbers are culture-invariant.
//
// Throws FormatError, naming the format text, for a malformed placeholder, a lone "}", or
// a placeholder whose index has no matching argument.
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/text/FormatArg.h"
#include "platform/engine/text/FormatError.h"

namespace engine::text {

std::string Format(std::string_view format, std::span<const FormatArg> args);
// The same text appended to `out` (a log line adds its message to the time stamp this way).
void FormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... A>
requires(std::is_constructible_v<FormatArg, const A&>&&...) std::string
    Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return Format(format, std::span<const FormatArg>());
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return Format(format, std::span<const FormatArg>(list));
    }
}

}  // namespace engine::text
