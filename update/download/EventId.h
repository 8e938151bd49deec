#pragma once
// The update manager's events, as EventListener::OnEvent receives them.
#include <cstdint>

#include "update/sdk/EventListener.h"

namespace KarvoSDK {

enum class EventId : int32_t {
    DownloadCheck = 0,               // first step of the download phase
    DownloadUptodate = 1,            // nothing to download or remove; the phase ends
    DownloadReady = 2,               // the plan is known; downloadSize and bytesDownloaded are set
    DownloadFinished = 3,            // every planned file is staged; the phase ends
    DownloadFailed = 4,              // the phase ended on an error; errorMessage says which
    ApplyCheck = 5,                  // first step of the apply phase
    ApplyReady = 6,                  // the apply phase is about to change the overlay
    ApplyFinished = 7,               // the apply phase ended successfully
    ApplyFailed = 8,                 // the apply phase ended on an error; errorMessage says which
    Quit = 9,                        // a phase stopped because the control flag was Quit
    TransferBegin = 10,              // the first planned file is about to be requested
    TransferEnd = 11,                // the last planned file is staged
    PatchBegin = 12,                 // staged files start to be copied into the overlay
    PatchEnd = 13,                   // the overlay is complete
    GenerateListsBegin = 14,         // local content lists are being built
    GenerateListsEnd = 15,           // local content lists are built
    VerifyDownloadedDataBegin = 16,  // files staged by an interrupted run of the same plan are checked
    VerifyDownloadedDataEnd = 17,    // that check ended (also when it stopped early)
    VerifyLocalFilesBegin = 18,      // the apply phase checks the kept files
    VerifyLocalFilesEnd = 19,        // that check ended
    FailedRequests = 20,             // 101 failed requests since the counter was last reset
};

// The member's name ("DownloadCheck"), or "EventId(N)" for a value outside the list.
const char* EventIdName(EventId id);

}  // namespace KarvoSDK
