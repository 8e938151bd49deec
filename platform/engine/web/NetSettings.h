#pragma once
// The limits every network request of an engine obeys (docs/settings.md, "net.*"): how large
// an answer may grow, how long connecting and a silent or trickling server may take, and the
// extra certificates trusted beside the system's. The engine hands them to its web backend
// (Engine::SetNetSettings); local file:// and jar:file:// reads are not network requests and
// are not bounded by them.
#include <cstdint>
#include <string>

namespace engine::web {

struct NetSettings {
    // An answer whose body passes this many bytes fails as the excess byte arrives. A request
    // may ask for a tighter bound of its own (WebRequest::SetMaxBodyBytes).
    uint64_t maxBodyBytes = 64ull * 1024 * 1024;
    // Seconds to set up the connection (TCP and TLS); 0: curl's own limit.
    int connectSeconds = 15;
    // Seconds in which less than one byte a second arrives before the request fails: a server
    // that accepts and never answers, stops in the middle, or sends a byte now and then.
    // 0: no limit.
    int stallSeconds = 30;
    // A PEM file of certificates trusted in addition to the system's (empty: none).
    std::string extraCaFile;
    // How callers that repeat a failed request wait (the update download): the first repeat
    // after retryDelaySeconds, each further one twice as long, never longer than
    // retryDelayMaxSeconds; engine clock seconds.
    double retryDelaySeconds = 0.05;
    double retryDelayMaxSeconds = 5;

    bool operator==(const NetSettings&) const = default;
};

}  // namespace engine::web
