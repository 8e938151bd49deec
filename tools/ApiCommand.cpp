/*
 * Declares the `api` subcommand and renders the script interface as JSON, Markdown or Lua
 * annotations. AddApiCommand ties the flags to the caller's ApiOptions, which must outlive
 * parsing; RunApi then reads them, binds the host classes into a fresh Lua state and describes
 * what was bound. Results go to stdout or the annotation file, errors to stderr.
 */
#include "tools/ApiCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/lua/ApiDescription.h"
#include "app/lua/ScriptInterface.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/lua/LuaState.h"
#include "tools/Cli.h"

namespace corvane::tools {

void AddApiCommand(CLI::App& app, ApiOptions& options) {
    auto* api = app.add_subcommand("api", "Print or write the host's script interface (classes, members, access)");
    auto* json = api->add_flag("--json", options.json, "Print every class and member as JSON");
    auto* luals =
        api->add_option("--luals", options.luals, "Write DIR/corvane.lua: annotations for the Lua language server");
    auto* markdown = api->add_flag("--markdown", options.markdown, "Print the reference section of docs/lua-api.md");
    // Together with the next line this covers all three pairs. Giving none of the options is
    // caught in RunApi.
    json->excludes(luals)->excludes(markdown);
    luals->excludes(markdown);
}

int RunApi(const ApiOptions& options) {
    if (!options.json && !options.markdown && options.luals.empty()) {
        std::cerr << "corvane api: say what to produce: --json, --markdown or --luals DIR (corvane api --help)\n";
        return kUsageError;
    }
    try {
        engine::EngineOptions engineOptions;
        engineOptions.clock = std::make_shared<engine::ManualClock>();
        engineOptions.profile.persistentDataPath = std::filesystem::temp_directory_path().string();
        engine::Engine eng(engineOptions);
        auto lua = std::make_unique<engine::lua::LuaState>();
        RegisterHostBindings(lua->classes());
        if (options.json) std::cout << DescribeApi(*lua).dump() << "\n";
        if (options.markdown) std::cout << MarkdownReference(*lua);
        if (!options.luals.empty()) {
            std::filesystem::create_directories(options.luals);
            const auto path = std::filesystem::path(options.luals) / "corvane.lua";
            // Binary mode keeps the line endings as generated on every platform.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << LuaLsAnnotations(*lua);
            // Closing flushes the buffer, so the check below sees late write errors as well as a
            // failed open.
            file.close();
            if (!file) {
                std::cerr << "corvane api: cannot write " << path.string() << "\n";
                return kFailure;
            }
            std::cout << "wrote " << path.string() << "\n";
        }
        // Closes the Lua state while the engine still exists. On an early return or exception,
        // reverse destruction order does the same.
        lua.reset();
    } catch (const std::exception& e) {
        std::cerr << "corvane api: " << e.what() << "\n";
        return kFailure;
    }
    return 0;
}

}  // namespace corvane::tools
