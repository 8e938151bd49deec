/*
 * Expands composite format strings such as "{0,-5:X}" in a single left-to-right pass, appending to
 * the output. Run copies plain text and doubled braces and hands each placeholder to Placeholder,
 * which parses the index, width and number format and asks the argument for its text. Both share
 * the cursor i_, and malformed input leaves through Fail as a FormatError.
 */
#include "platform/engine/text/Format.h"

#include "platform/engine/text/Utf16.h"

namespace engine::text {

namespace {

class Parser {
public:
    Parser(std::string_view format, std::span<const FormatArg> args) : format_(format), args_(args) {}

    // Text is appended as it is parsed, so when a later placeholder throws, the caller of FormatTo
    // keeps what was written before it.
    void Run(std::string& out) {
        out.reserve(out.size() + format_.size() + 16);
        while (i_ < format_.size()) {
            char c = format_[i_];
            // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" without
            // using an argument.
            if (c == '{' && Peek(1) == '{') {
                out.push_back('{');
                i_ += 2;
            } else if (c == '}' && Peek(1) == '}') {
                out.push_back('}');
                i_ += 2;
            } else if (c == '{') {
                out += Placeholder();
            } else if (c == '}') {
                Fail("a lone '}' at offset " + std::to_string(i_) + " (write \"}}\" for a brace)");
            } else {
                // Plain text up to the next brace in one piece.
                size_t end = format_.find_first_of("{}", i_);
                if (end == std::string_view::npos) end = format_.size();
                out.append(format_, i_, end - i_);
                i_ = end;
            }
        }
    }

private:
    // Past the end this gives '\0', which matches no delimiter, so callers need no bounds check of
    // their own.
    char Peek(size_t ahead) const { return i_ + ahead < format_.size() ? format_[i_ + ahead] : '\0'; }
    void SkipSpaces() {
        while (i_ < format_.size() && format_[i_] == ' ') ++i_;
    }
    // Returns false when there is no digit at the cursor. The limit is checked after each digit,
    // so the value can't overflow: 1000000 passes and 1000001 throws.
    bool ReadNumber(long long& value) {
        size_t start = i_;
        value = 0;
        while (i_ < format_.size() && format_[i_] >= '0' && format_[i_] <= '9') {
            value = value * 10 + (format_[i_] - '0');
            if (value > 1000000)
                Fail("a number in the placeholder at offset " + std::to_string(start) + " is too large");
            ++i_;
        }
        return i_ > start;
    }

    std::string Placeholder() {
        // Entered with the cursor on '{' and left just past '}'; start keeps the offset of the
        // brace for error messages.
        size_t start = i_++;
        auto where = [&] { return " in the placeholder at offset " + std::to_string(start); };
        SkipSpaces();
        long long index = 0;
        if (!ReadNumber(index)) Fail("an argument number is expected" + where() + " (write \"{{\" for a brace)");
        SkipSpaces();
        long long width = 0;
        bool leftAlign = false;
        if (Peek(0) == ',') {
            ++i_;
            SkipSpaces();
            if (Peek(0) == '-') {
                leftAlign = true;
                ++i_;
            }
            if (!ReadNumber(width)) Fail("an alignment is expected after ','" + where());
            SkipSpaces();
        }
        std::string_view numberFormat;
        if (Peek(0) == ':') {
            // An opening brace also ends the number format, and the check for '}' then rejects it,
            // so formats can't contain braces.
            size_t from = ++i_;
            while (i_ < format_.size() && format_[i_] != '}' && format_[i_] != '{') ++i_;
            numberFormat = format_.substr(from, i_ - from);
        }
        if (Peek(0) != '}') Fail("the placeholder at offset " + std::to_string(start) + " is not closed with '}'");
        ++i_;
        // Checked once the placeholder is fully parsed, so a syntax error is reported ahead of a
        // missing argument.
        if (index >= static_cast<long long>(args_.size()))
            Fail("placeholder {" + std::to_string(index) + "} has no matching argument (" +
                 std::to_string(args_.size()) + " given)");
        std::string text = args_[index].ToString(numberFormat);
        if (width == 0) return text;
        // Width counts UTF-16 units, not bytes: "é" takes two bytes but counts as 1, so a width of
        // 4 adds 3 spaces. Text longer than the width is kept whole.
        size_t length = Utf16Length(text);
        if (static_cast<size_t>(width) > length) {
            std::string pad(width - length, ' ');
            text = leftAlign ? text + pad : pad + text;
        }
        return text;
    }

    [[noreturn]] void Fail(const std::string& why) const {
        throw FormatError("format \"" + std::string(format_) + "\": " + why);
    }

    // The parser only views the format and arguments, so both must outlive it; here it lasts for a
    // single call.
    std::string_view format_;
    std::span<const FormatArg> args_;
    size_t i_ = 0;
};

}  // namespace

std::string Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    Parser(format, args).Run(out);
    return out;
}

void FormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    Parser(format, args).Run(out);
}

}  // namespace engine::text
