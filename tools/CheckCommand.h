#pragma once
// `corvane check DIR`: validates a content source without building anything - pack.json, every
// asset its bundles list (decoded as the host would), the build configuration, the first scene
// - and compiles every script, listing each error with its file (and line, for scripts).
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct CheckOptions {
    std::string source;
};

void AddCheckCommand(CLI::App& app, CheckOptions& options);
// 0 no error; 1 one or more errors (each printed); 2 the folder does not exist.
int RunCheck(const CheckOptions& options);

}  // namespace corvane::tools
