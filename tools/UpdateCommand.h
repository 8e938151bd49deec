#pragma once
// `corvane update --url URL --data-dir DIR [--package P] [--settings FILE] [--strict] [--concurrency N]`: brings
// the content overlay under DIR up to date with a content server, the way the phone does: an
// apply left unfinished is completed first (strictly), then the download phase, then the apply
// phase. Prints a progress bar (bytes and files) on stderr, each event name on stdout with
// --verbose. See docs/updates.md.
//
// Exit codes: 0 the overlay is up to date; 1 the update failed (the message says why: "bad
// remote list", "bad local list", "write error", "file missing", "file corrupted", ...);
// 2 the command line, the settings file, the address (https, or http only to loopback or with
// "update.allowInsecureContent") or the data directory is wrong; 3 the server could not be
// reached (gave up after --give-up rounds of 101 failed requests; the message names the last
// request and why it failed); 4 the server's content does not match its list (a file of
// another size or other bytes than the list says, as behind a stale cache); 130 interrupted.
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct UpdateOptions {
    std::string url;
    std::string dataDir;
    std::string package;
    // The host settings file `run` reads: its "net" limits and "update.allowInsecureContent".
    std::string settingsFile;
    bool strict = false;
    int concurrency = 4;
    bool verbose = false;
    // Frames per second; 0 runs frames back to back, waiting only for network answers.
    int fps = 0;
    // Rounds of 101 failed requests before giving up.
    int giveUp = 1;
    // Print the transfer's throughput and the main thread's cost per frame at the end.
    bool stats = false;
    // Stop once the files are staged, leaving the apply to the next run (prefetching content).
    bool downloadOnly = false;
};

void AddUpdateCommand(CLI::App& app, UpdateOptions& options);
int RunUpdate(const UpdateOptions& options);

}  // namespace corvane::tools
