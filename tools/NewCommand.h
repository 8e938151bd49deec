#pragma once
// `corvane new NAME`: writes a working content source into the new folder NAME - pack.json,
// the build configuration, a text asset in one bundle, "Main.lua" and "Logic/Game.lua" with
// every life-cycle function, and settings.json with a freshly generated script archive
// password and cipher keys (kept out of version control by the .gitignore it writes). The
// result runs at once with `run --source NAME`, and with `pack` + `run --package`.
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct NewOptions {
    std::string name;
};

void AddNewCommand(CLI::App& app, NewOptions& options);
// 0 written; 1 the folder exists and is not empty, or cannot be written (the message names it).
int RunNew(const NewOptions& options);

}  // namespace corvane::tools
