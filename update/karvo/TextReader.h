#pragma once
// Reads UTF-8 text line by line from a stream it owns, or from a string. A line ends at LF,
// CR LF or CR; the end of the text ends the last line (an empty text has no line). A leading
// UTF-8 byte order mark is dropped.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Stream.h"

namespace Karvo {

class TextReader {
public:
    explicit TextReader(std::unique_ptr<engine::io::Stream> stream);
    explicit TextReader(std::string text);
    ~TextReader();
    TextReader(TextReader&&) noexcept;
    TextReader& operator=(TextReader&&) noexcept;

    // The next line without its terminator, or nothing at the end.
    std::optional<std::string> ReadLine();
    // Everything not read yet.
    std::string ReadToEnd();
    // Closes the stream (if any); later reads answer nothing.
    void Close();

private:
    // Makes at least one more byte available; false at the end.
    bool Fill();
    // Drops a byte order mark at the very start.
    void SkipBom();

    std::unique_ptr<engine::io::Stream> stream_;
    std::string buffer_;
    size_t pos_ = 0;
    bool started_ = false;
    bool atEnd_ = false;
};

}  // namespace Karvo
