#include "tools/Cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/KeygenCommand.h"
#include "tools/PackCommand.h"
#include "tools/RunCommand.h"
#include "tools/ServeCommand.h"
#include "tools/UpdateCommand.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0.0.0"
#endif

namespace corvane::tools {

int Main(int argc, char** argv) {
    CLI::App app{"corvane - the native host of a Lua-scripted mobile role-playing game"};
    app.set_version_flag("--version", std::string("corvane ") + CORVANE_VERSION);
    app.require_subcommand(1);

    RunOptions run;
    AddRunCommand(app, run);
    PackCommandOptions pack;
    AddPackCommand(app, pack);
    UpdateOptions update;
    AddUpdateCommand(app, update);
    ServeOptions serve;
    AddServeCommand(app, serve);
    KeygenOptions keygen;
    AddKeygenCommand(app, keygen);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (argc <= 1) std::cerr << app.help();  // a bare `corvane` shows what it can do
        return app.exit(e);
    }
    for (auto* sub : app.get_subcommands()) {
        if (sub->get_name() == "run") return RunHost(run);
        if (sub->get_name() == "pack") return RunPack(pack);
        if (sub->get_name() == "update") return RunUpdate(update);
        if (sub->get_name() == "serve") return RunServe(serve);
        if (sub->get_name() == "keygen") return RunKeygen(keygen);
    }
    return 0;
}

}  // namespace corvane::tools
