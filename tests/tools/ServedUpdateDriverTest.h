#pragma once
// The update driver in hot-update mode against `corvane serve`'s server on loopback, serving the
// test folder's "site/": Serve() starts the server, writes the version check's answer
// (content version 3, an update needed, from this server) and points the driver's settings at
// it; RunUntilExit() runs frames until the driver exits, waiting for answers in between.
#include <chrono>
#include <memory>

#include "platform/engine/web/WebBackend.h"
#include "tests/app/update/UpdateDriverFixture.h"
#include "tools/ContentServer.h"

namespace testing_support {

class ServedUpdateDriverTest : public UpdateDriverTest {
protected:
    void Serve() {
        server = std::make_unique<corvane::tools::ContentServer>(dir / "site", "127.0.0.1", 0);
        dir.Write(
            "site/VersionsCheck/Android",
            R"({"parentVersion":"2","currentVersion":"3","needUpdates":true,"url":")" + server->baseUrl() + "\"}");
        updateSettings.useHotUpdate = true;
        updateSettings.versionCheckUrl = server->baseUrl();
    }

    // At most 1200 frames (20 s of game time).
    void RunUntilExit() {
        for (int i = 0; i < 1200 && exits == 0; ++i) {
            const uint64_t seen = eng->web().postedCount();
            Frames(1);
            if (eng->web().inFlightCount() > 0) eng->web().WaitForPostAfter(seen, std::chrono::milliseconds(200));
        }
    }

    std::unique_ptr<corvane::tools::ContentServer> server;
};

}  // namespace testing_support
