#pragma once
// `corvane serve DIR --port N`: a development content server for hot updates (byte ranges,
// keep-alive), on loopback unless --host says otherwise. Standard output gets one line per
// request ("GET /_list bytes=0-65535 206 65536") unless --quiet.
#include <cstddef>
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct ServeOptions {
    std::string folder;
    int port = 8000;
    std::string host = "127.0.0.1";
    std::string portFile;  // where to write the port actually bound (useful with --port 0)
    size_t maxConnections = 64;
    double idleSeconds = 15;
    double stallSeconds = 30;
    bool quiet = false;
};

void AddServeCommand(CLI::App& app, ServeOptions& options);
int RunServe(const ServeOptions& options);

}  // namespace corvane::tools
