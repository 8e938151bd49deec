#pragma once
// The content list text ("_list"): one "name/size/hash" line per file, in list order.
//
// Written with CR LF after every entry (the last one too), UTF-8 without a byte order mark.
// Read line by line (LF, CR LF or CR end a line); fields past the third are ignored. A line
// with fewer than three fields (an empty line too) or a size that is not a decimal 64-bit
// integer stops the parse with a FormatException naming the line; no list is returned.
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Stream.h"
#include "update/karvo/FileItem.h"
#include "update/karvo/TextReader.h"

namespace Karvo {

class ContentList {
public:
    // Reads the stream to its end and closes it, also when the text is malformed.
    static std::vector<FileItem> Parse(engine::io::Stream& stream);
    static std::vector<FileItem> Parse(std::string_view text);
    static std::vector<FileItem> Parse(TextReader& reader);
    // Writes every entry in order, then closes the stream.
    static void Write(engine::io::Stream& stream, const std::vector<FileItem>& list);
    // The text Write produces.
    static std::string Format(const std::vector<FileItem>& list);

    // One line's entry; FormatException (naming line `lineNumber`) when it is malformed.
    static FileItem ParseLine(std::string_view line, size_t lineNumber);
};

}  // namespace Karvo
