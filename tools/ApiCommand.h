#pragma once
// `corvane api`: the script-facing interface as the host binds it.
//   --json          prints {"classes":[...]} (see app/lua/ApiDescription.h)
//   --luals DIR     writes DIR/corvane.lua, definitions for the Lua language server
//   --markdown      prints the reference section of docs/lua-api.md
// Exactly one is given. Nothing is started: an engine with no scenes binds the classes.
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct ApiOptions {
    bool json = false;
    bool markdown = false;
    std::string luals;
};

void AddApiCommand(CLI::App& app, ApiOptions& options);
int RunApi(const ApiOptions& options);

}  // namespace corvane::tools
