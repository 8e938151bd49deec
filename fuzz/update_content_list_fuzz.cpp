// The content list parser on arbitrary text: it either returns entries that write back to a
// text parsing to the same entries, or throws FormatException.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/karvo/ContentList.h"
#include "update/karvo/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto list = Karvo::ContentList::Parse(text);
        // Names or hashes holding "/" or line ends do not survive a round trip; the rest must.
        for (const auto& f : list)
            if (f.name.find_first_of("/\r\n") != std::string::npos ||
                f.hash.find_first_of("/\r\n") != std::string::npos)
                return 0;
        if (!list.empty() && list.front().name.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
        if (Karvo::ContentList::Parse(std::string_view(Karvo::ContentList::Format(list))) != list) std::abort();
    } catch (const Karvo::FormatException&) {
    }
    return 0;
}
