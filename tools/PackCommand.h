#pragma once
// `corvane pack SRC -o OUT [--settings FILE] [--bytecode] [--sign-key KEY] [--versioned]`: builds
// the package and the content server folder from a content source (docs/content-pipeline.md).
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct PackCommandOptions {
    std::string source;
    std::string output;
    std::string settingsFile;  // holds "secrets.scriptArchivePassword"
    bool bytecode = false;
    std::string signKey;  // the private key's file (corvane keygen); never inside the source
    bool versioned = false;
    bool quiet = false;
};

void AddPackCommand(CLI::App& app, PackCommandOptions& options);
// Exit code: 0 done, 1 the content was refused (the message names the file).
int RunPack(const PackCommandOptions& options);

}  // namespace corvane::tools
