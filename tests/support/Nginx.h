#pragma once
// A real nginx on a free loopback port, serving a folder, for integration tests and
// benchmarks (no test framework needed). It runs as a child process in the foreground with
// a generated configuration; every file it writes (pid, logs, temp bodies) stays in its own
// temp folder. Static files answer byte ranges. POST /echo answers with the request body
// and /slow answers after 5 seconds (both need the echo module, libnginx-mod-http-echo).
//
//   testing_support::Nginx nginx(root);
//   std::string url = nginx.baseUrl() + "/file.bin";   // "http://127.0.0.1:PORT/file.bin"
#include <sys/types.h>

#include <string>

#include "tests/support/TempDir.h"

namespace testing_support {

struct NginxOptions {
    std::string root;         // the folder served at "/"
    std::string certificate;  // PEM certificate and key: serve https instead of http
    std::string key;
    // A caching edge in front of this origin ("http://127.0.0.1:PORT") instead of a folder:
    // every file is fetched in 64 KiB slices (the slice module) and each slice kept for a day,
    // whatever the origin does later; "_list", "_sums" and "_sums.sig" are passed through
    // uncached, as docs/deploying.md asks of a CDN. `root` is then unused.
    std::string cachingEdgeFor;
    // More directives for the server block (locations, returns), as nginx reads them.
    std::string serverConfig;
};

class Nginx {
public:
    // Starts nginx and waits until it accepts connections; throws std::runtime_error with
    // nginx's own log when it does not come up.
    explicit Nginx(const std::string& root);
    explicit Nginx(const NginxOptions& options);
    // A caching edge in front of `origin` (see NginxOptions::cachingEdgeFor).
    static NginxOptions CachingEdge(const std::string& origin);
    ~Nginx();  // stops it
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT" (https:// with a certificate)
    std::string errorLog() const;
    // "<connection> <request number on it> <method> <uri> <status>" per line, once nginx wrote it.
    std::string accessLog() const;

    // A loopback port with nothing listening on it right now.
    static int FreePort();

private:
    bool TryStart(int port);
    void Stop();
    std::string WriteConfig(int port) const;
    std::string EdgeLocations() const;

    NginxOptions options_;
    TempDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
