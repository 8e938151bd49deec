/*
 * Turns the command line into a PackOptions and runs the packer on it. RunPack works in two
 * stages: it first checks the source folder and loads the password and signing key, where an error
 * is a usage error, and then packs, where an error is a failure. AddPackCommand binds the options
 * struct by reference, so the struct must outlive the parsing, and an empty string in it means the
 * option was not given.
 */
#include "tools/PackCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "platform/config/HostSettings.h"
#include "platform/io/File.h"
#include "tools/Cli.h"
#include "tools/LuaBytecodeCompiler.h"
#include "tools/pack/ContentPacker.h"

namespace corvane::tools {

namespace {

// The private key's text. A key inside the content source could end up shipped with it, so
// it is refused there.
std::string ReadSigningKey(const std::string& keyFile, const std::string& source) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolving links and ".." first lets the two paths be compared as text, and unlike canonical
    // this form also accepts a path that does not exist.
    const fs::path key = fs::weakly_canonical(keyFile, ec);
    const fs::path src = fs::weakly_canonical(source, ec);
    const std::string relative = key.lexically_relative(src).generic_string();
    // With the source /w/game, the key /w/game/keys/k gives "keys/k" and is refused, while /w/k
    // gives "../k" and is allowed.
    if (!relative.empty() && relative != "." && relative.rfind("..", 0) != 0)
        throw std::runtime_error(keyFile + ": the signing key lies inside the content source " + source +
                                 "; keep it outside (and out of version control)");
    // Checked after the location, so a missing key file inside the source is still reported as
    // being in the wrong place.
    if (!engine::io::File::Exists(keyFile))
        throw std::runtime_error(keyFile + ": the signing key file does not exist; make one with corvane keygen");
    return engine::io::File::ReadAllText(keyFile);
}

}  // namespace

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
    pack->add_option("--sign-key", options.signKey,
                     "sign the release with this private key (corvane keygen): writes _sums and _sums.sig");
    pack->add_flag("--versioned", options.versioned,
                   "write the server folder as OUT/server/<content version>/ so every release has its own address");
    pack->add_flag("-q,--quiet", options.quiet, "print only errors");
}

int RunPack(const PackCommandOptions& options) {
    pack::PackOptions o;
    o.source = options.source;
    o.output = options.output;
    // What the command line names must be there: a usage error otherwise.
    std::error_code ec;
    // The error_code form returns false for a missing path instead of throwing, which matters
    // because no try block covers this line.
    if (!std::filesystem::is_directory(options.source, ec)) {
        std::cerr << "corvane pack: the content source folder \"" << options.source
                  << "\" does not exist (give the folder that holds pack.json)" << std::endl;
        return kUsageError;
    }
    try {
        if (!options.settingsFile.empty()) {
            config::HostSettings settings = config::HostSettings::Load(options.settingsFile);
            // A settings file without the password is accepted here; archivePassword then keeps
            // its default.
            if (settings.Has("secrets.scriptArchivePassword"))
                o.archivePassword = settings.GetString("secrets.scriptArchivePassword");
        }
        if (!options.signKey.empty()) {
            o.signingKeyPem = ReadSigningKey(options.signKey, options.source);
            o.signingKeyName = options.signKey;
        }
    } catch (const std::exception& e) {
        std::cerr << "corvane pack: " << e.what() << std::endl;
        return kUsageError;
    }
    try {
        o.versioned = options.versioned;
        // Every script is compiled, so a syntax error never ships; --bytecode ships the result.
        LuaBytecodeCompiler compiler;
        // The packer gets a plain pointer, so the compiler has to stay alive until Pack returns;
        // both stay within this block.
        o.compiler = &compiler;
        o.bytecode = options.bytecode;
        // With --quiet the callback is not set and the summary below is skipped; errors still go
        // to standard error.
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
        return kFailure;
    }
}

}  // namespace corvane::tools
