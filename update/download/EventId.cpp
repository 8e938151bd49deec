/*
 * Maps an event value to its name through a table, with a formatted text for values outside it.
 */
#include "update/download/EventId.h"

#include <array>
#include <string>

namespace KarvoSDK {

const char* EventIdName(EventId id) {
    // Indexed by the enum's number, 0 to 20, so order and size must follow EventId.
    static constexpr std::array<const char*, 21> kNames = {
        "DownloadCheck",
        "DownloadUptodate",
        "DownloadReady",
        "DownloadFinished",
        "DownloadFailed",
        "ApplyCheck",
        "ApplyReady",
        "ApplyFinished",
        "ApplyFailed",
        "Quit",
        "TransferBegin",
        "TransferEnd",
        "PatchBegin",
        "PatchEnd",
        "GenerateListsBegin",
        "GenerateListsEnd",
        "VerifyDownloadedDataBegin",
        "VerifyDownloadedDataEnd",
        "VerifyLocalFilesBegin",
        "VerifyLocalFilesEnd",
        "FailedRequests",
    };
    const auto value = static_cast<int32_t>(id);
    if (value >= 0 && value < static_cast<int32_t>(kNames.size())) return kNames[static_cast<size_t>(value)];
    // Keeps the text alive after the return; the next unknown value on the same thread overwrites
    // it.
    thread_local std::string other;
    other = "EventId(" + std::to_string(value) + ")";
    return other.c_str();
}

}  // namespace KarvoSDK
