/*
 * Turns the value held by a format argument into text by visiting the variant: numbers pass
 * through NumberFormat or std::to_string, the other kinds are written directly.
 */
#include "platform/engine/text/FormatArg.h"

#include "platform/engine/text/NumberFormat.h"

namespace engine::text {

std::string FormatArg::ToString(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t v) const {
            return format.empty() ? std::to_string(v) : NumberFormat::Format(v, format);
        }
        std::string operator()(uint64_t v) const {
            return format.empty() ? std::to_string(v) : NumberFormat::Format(v, format);
        }
        std::string operator()(double v) const { return NumberFormat::Format(v, format); }
        // The flag keeps the widened float at its own precision, so 0.1f is written "0.1" and not
        // as 0.10000000149011612.
        std::string operator()(Single v) const { return NumberFormat::Format(v.value, format, true); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{format}, value_);
}

}  // namespace engine::text
