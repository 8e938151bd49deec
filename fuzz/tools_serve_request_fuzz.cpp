// Fuzz target: what `corvane serve` makes of a request head: the request line and headers, the
// Range header against a file size, and the target against the served folder. A head either
// parses or is refused; a range is either refused (416), ignored (200) or lies inside the file;
// a resolved path never leaves the folder.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/ContentServer.h"
#include "tools/HttpRequestHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using corvane::tools::ContentServer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto head = corvane::tools::HttpRequestHead::Parse(text);
    if (head) {
        head->KeepAlive();
        if (head->target.empty() || head->target[0] != '/') std::abort();
        const auto path = ContentServer::Resolve("/srv/content", head->target);
        const std::string p = path.string();
        if (!p.empty() && p.rfind("/srv/content", 0) != 0) std::abort();
        if (p.find("/../") != std::string::npos || p.ends_with("/..")) std::abort();
    }
    const std::string header(text.substr(0, 200));
    for (uint64_t fileSize : {uint64_t(0), uint64_t(1), uint64_t(10), uint64_t(1) << 40}) {
        const auto range = ContentServer::ParseRange(header, fileSize);
        if (range.status == 206 && (range.first > range.last || range.last >= fileSize)) std::abort();
        if (range.status != 200 && range.status != 206 && range.status != 416) std::abort();
    }
    return 0;
}
