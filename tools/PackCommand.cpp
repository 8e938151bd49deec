#include "tools/PackCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/HostSettings.h"
#include "tools/LuaBytecodeCompiler.h"
#include "tools/pack/ContentPacker.h"

namespace corvane::tools {

void AddPackCommand(CLI::App& app, PackCommandOptions& options) {
    auto* pack = app.add_subcommand("pack",
                                    "Build the package (OUT/game.apk) and the content server folder (OUT/server) "
                                    "from a content source folder");
    pack->add_option("source", options.source, "content source folder (holds pack.json)")->required();
    pack->add_option("-o,--output", options.output, "output folder")->required();
    pack->add_option("--settings", options.settingsFile,
                     "build settings file (JSON) with \"secrets.scriptArchivePassword\" for the script archive");
    pack->add_flag("--bytecode", options.bytecode,
                   "ship the Lua scripts as LuaJIT bytecode (every script is syntax-checked either way)");
    pack->add_flag("-q,--quiet", options.quiet, "print only errors");
}

int RunPack(const PackCommandOptions& options) {
    try {
        pack::PackOptions o;
        o.source = options.source;
        o.output = options.output;
        if (!options.settingsFile.empty()) {
            HostSettings settings = HostSettings::Load(options.settingsFile);
            if (settings.Has("secrets.scriptArchivePassword"))
                o.archivePassword = settings.GetString("secrets.scriptArchivePassword");
        }
        // Every script is compiled, so a syntax error never ships; --bytecode ships the result.
        LuaBytecodeCompiler compiler;
        o.compiler = &compiler;
        o.bytecode = options.bytecode;
        if (!options.quiet)
            o.progress = [](size_t done, size_t total, const std::string& what) {
                std::cout << "[" << done << "/" << total << "] " << what << std::endl;
            };
        pack::PackResult r = pack::ContentPacker::Pack(o);
        if (!options.quiet)
            std::cout << "packed " << r.bundles.size() << " bundles (" << r.assetCount << " assets) and "
                      << r.scriptCount << " scripts, appVer " << r.appVer << ", resVer " << r.resVer
                      << "\n  package: " << r.packagePath << "\n  content server folder: " << r.serverDir << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "corvane pack: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace corvane::tools
