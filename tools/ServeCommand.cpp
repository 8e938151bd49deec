/*
 * Serves a folder over HTTP until a signal asks it to stop. AddServeCommand binds the flags to
 * ServeOptions; RunServe checks the folder and address, starts a ContentServer and then only
 * waits, while request lines arrive through a callback. A bad folder or address returns
 * kUsageError, and an exception after that returns kFailure.
 */
#include "tools/ServeCommand.h"

#include <arpa/inet.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/Cli.h"
#include "tools/ContentServer.h"

namespace corvane::tools {

namespace {
// A signal handler may do very little, so it only sets this flag and RunServe's loop does the
// stopping.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }
}  // namespace

// CLI11 writes through references into o, so o must outlive the parsing; flags not given leave the
// defaults of ServeOptions.
void AddServeCommand(CLI::App& app, ServeOptions& o) {
    auto* cmd = app.add_subcommand("serve", "Serve a content folder (corvane pack's OUT/server) for hot updates");
    cmd->add_option("folder", o.folder, "The folder to serve")->required();
    cmd->add_option("--port", o.port, "The port (default 8000; 0 picks a free one)")->check(CLI::Range(0, 65535));
    cmd->add_option("--host", o.host, "The IPv4 address to listen on (default 127.0.0.1, loopback only)");
    cmd->add_option("--port-file", o.portFile, "Write the port that was bound to this file once listening");
    cmd->add_option("--max-connections", o.maxConnections, "Connections served at once (default 64); more wait")
        ->check(CLI::Range(1, 4096));
    cmd->add_option("--idle-seconds", o.idleSeconds,
                    "Close a connection whose next request has not fully arrived within S seconds (default 15)")
        ->check(CLI::PositiveNumber);
    cmd->add_option("--stall-seconds", o.stallSeconds,
                    "Close a connection whose client takes nothing for S seconds (default 30)")
        ->check(CLI::PositiveNumber);
    cmd->add_flag("--quiet", o.quiet, "No line per request (method, path, range, status, bytes) on standard output");
}

int RunServe(const ServeOptions& o) {
    std::error_code ec;
    if (!std::filesystem::is_directory(o.folder, ec)) {
        std::cerr << "corvane serve: the folder \"" << o.folder
                  << "\" does not exist (give corvane pack's OUT/server)\n";
        return kUsageError;
    }
    in_addr address{};
    // inet_pton takes only dotted-decimal text here, so a name such as "localhost" is refused. The
    // parsed value is just a check; the server gets the text.
    if (inet_pton(AF_INET, o.host.c_str(), &address) != 1) {
        std::cerr << "corvane serve: --host \"" << o.host << "\" is not an IPv4 address (e.g. 127.0.0.1)\n";
        return kUsageError;
    }
    try {
        ContentServerOptions options;
        options.maxConnections = o.maxConnections;
        options.idleSeconds = o.idleSeconds;
        options.stallSeconds = o.stallSeconds;
        // Declared before the server so that it outlives it: the log callback holds a reference to
        // this mutex.
        std::mutex logMutex;
        if (!o.quiet)
            options.requestLog = [&logMutex](const std::string& line) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::cout << line << '\n';
            };
        ContentServer server(o.folder, o.host, o.port, options);
        if (o.host != "127.0.0.1")
            std::cerr << "corvane serve: listening on " << o.host
                      << ", not only loopback: anyone who reaches it can read the folder\n";
        std::cout << "corvane serve: " << o.folder << " at " << server.baseUrl() << " (Ctrl-C stops)" << std::endl;
        if (!o.portFile.empty()) {
            // Written whole, then renamed, so a reader never sees half a number.
            std::ofstream out(o.portFile + ".tmp");
            out << server.port() << "\n";
            // Closing flushes, so a full disk shows in the stream state tested next, before the
            // rename can publish a bad file.
            out.close();
            if (!out || std::rename((o.portFile + ".tmp").c_str(), o.portFile.c_str()) != 0)
                throw std::runtime_error("cannot write the port to \"" + o.portFile +
                                         "\" (is its folder there and writable?)");
        }
        // The flag is polled every 100 ms, so a signal ends the wait within about a tenth of a
        // second.
        g_stop = false;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Keeps the last line from mixing with request lines, as the server object is still alive
        // here.
        std::lock_guard<std::mutex> lock(logMutex);
        std::cout << "corvane serve: stopped after " << server.requestCount() << " requests" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "corvane serve: " << e.what() << "\n";
        return kFailure;
    }
    return 0;
}

}  // namespace corvane::tools
