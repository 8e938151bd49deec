/*
 * Turns the command line into one call of a Run function. Main first registers every subcommand
 * with its options struct, then looks at the first word itself to give clearer messages for a
 * misplaced option or a misspelt command. Only then does the CLI library parse the arguments and
 * fill the structs. The chosen subcommand's name selects the function whose result becomes the
 * exit code.
 */
#include "tools/Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "platform/config/NearestName.h"
#include "tools/ApiCommand.h"
#include "tools/CheckCommand.h"
#include "tools/KeygenCommand.h"
#include "tools/NewCommand.h"
#include "tools/PackCommand.h"
#include "tools/RunCommand.h"
#include "tools/ServeCommand.h"
#include "tools/UpdateCommand.h"

#ifndef CORVANE_VERSION
// Used only when the build defines no version.
#define CORVANE_VERSION "0.0.0"
#endif

namespace corvane::tools {

namespace {

std::vector<std::string> CommandNames(CLI::App& app) {
    std::vector<std::string> names;
    // With a filter, get_subcommands returns the registered commands that pass it; without one, as
    // at the end of Main, it returns those found while parsing.
    for (auto* sub : app.get_subcommands([](CLI::App*) { return true; })) names.push_back(sub->get_name());
    return names;
}

// A first word that is no option and no command: name it and the command it was likely meant to be.
int UnknownCommand(CLI::App& app, const std::string& typed) {
    std::cerr << "corvane: unknown command \"" << typed << "\"";
    const std::string nearest = config::NearestName(typed, CommandNames(app));
    if (!nearest.empty()) std::cerr << "; did you mean \"" << nearest << "\"?";
    std::cerr << " (corvane --help lists the commands)\n";
    return kUsageError;
}

}  // namespace

int Main(int argc, char** argv) {
    CLI::App app{"corvane - the native host of a Lua-scripted mobile role-playing game"};
    app.set_version_flag("--version", std::string("corvane ") + CORVANE_VERSION);
    app.require_subcommand(1);

    // These structs live until Main returns because the parser writes flag values into them by
    // reference. Registration must also precede the check of the first word, which compares it
    // with the registered names.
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
    NewOptions newGame;
    AddNewCommand(app, newGame);
    CheckOptions check;
    AddCheckCommand(app, check);
    ApiOptions api;
    AddApiCommand(app, api);

    const std::string first = argc > 1 ? argv[1] : "";
    // Catches an option placed before the command: "corvane --port 80 serve" stops here and names
    // --port. The help and version flags pass, as does a lone "-".
    if (first.size() > 1 && first[0] == '-' && first != "-h" && first != "--help" && first != "--version") {
        std::cerr << "corvane: unknown option \"" << first
                  << "\" (options go after the command: corvane COMMAND [OPTIONS]; corvane --help lists the "
                     "commands)\n";
        return kUsageError;
    }
    if (!first.empty() && first[0] != '-') {
        const auto names = CommandNames(app);
        if (std::find(names.begin(), names.end(), first) == names.end()) return UnknownCommand(app, first);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports help and version requests as exceptions with a success code;
        // app.exit prints their text and returns 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // --help, --version
        if (argc <= 1) std::cerr << app.help();  // a bare `corvane` shows what it can do
        // A first word without a dash is a known command by now, so the message can point to that
        // command's own help, such as "corvane check --help".
        const bool known = !first.empty() && first[0] != '-';
        const std::string who = known ? "corvane " + first : "corvane";
        std::cerr << who << ": " << e.what() << " (" << who << " --help lists the flags)\n";
        return kUsageError;
    }
    // Exactly one subcommand is required, so the first pass decides. A new command needs a branch
    // here besides its Add call, or Main would return 0 without running it.
    for (auto* sub : app.get_subcommands()) {
        if (sub->get_name() == "run") return RunHost(run);
        if (sub->get_name() == "pack") return RunPack(pack);
        if (sub->get_name() == "update") return RunUpdate(update);
        if (sub->get_name() == "serve") return RunServe(serve);
        if (sub->get_name() == "keygen") return RunKeygen(keygen);
        if (sub->get_name() == "new") return RunNew(newGame);
        if (sub->get_name() == "check") return RunCheck(check);
        if (sub->get_name() == "api") return RunApi(api);
    }
    return 0;
}

}  // namespace corvane::tools
