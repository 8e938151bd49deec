#include "tools/pack/ContentPacker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/crypto/Md5.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/io/File.h"
#include "platform/zip/ZipWriter.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Settings.h"
#include "update/karvo/Util.h"

namespace corvane::pack {

namespace fs = std::filesystem;
using engine::zip::ZipWriter;

namespace {

std::string Rel(const fs::path& p, const fs::path& root) { return p.lexically_relative(root).generic_string(); }

// Every file an asset entry names: the file itself, or a folder's files, sorted by path.
std::vector<std::string> ExpandAssets(const BundleSpec& spec, const fs::path& root, const std::string& descFile) {
    std::vector<std::string> out;
    for (auto& entry : spec.assets) {
        const fs::path p = root / entry;
        if (entry.empty() || fs::path(entry).is_absolute() || entry.find("..") != std::string::npos)
            throw std::runtime_error(descFile + ": bundle \"" + spec.name + "\" names \"" + entry +
                                     "\", which is not a path inside the source folder");
        if (fs::is_regular_file(p)) {
            out.push_back(Rel(p, root));
        } else if (fs::is_directory(p)) {
            std::vector<std::string> files;
            for (auto& f : fs::recursive_directory_iterator(p))
                if (f.is_regular_file()) files.push_back(Rel(f.path(), root));
            std::sort(files.begin(), files.end());
            out.insert(out.end(), files.begin(), files.end());
        } else {
            throw std::runtime_error((root / entry).string() + ": not found (named by bundle \"" + spec.name +
                                     "\" in " + descFile + ")");
        }
    }
    return out;
}

void CheckBuildConfig(const std::string& file, std::string& appVer, std::string& resVer) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(engine::io::File::ReadAllText(file));
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": the build configuration is not valid JSON: " + e.what());
    }
    for (const char* key : {"appVer", "resVer"})
        if (!j.is_object() || !j.contains(key) || !j[key].is_string())
            throw std::runtime_error(file + ": the build configuration needs the text member \"" + key + "\"");
    appVer = j["appVer"].get<std::string>();
    resVer = j["resVer"].get<std::string>();
}

std::string Md5Hex(const std::string& file) {
    auto d = engine::crypto::Md5::HashFile(file);
    return Karvo::Util::HashToString(d);
}

}  // namespace

std::string ContentPacker::FormatBuild(const std::vector<BundleAssets>& bundles) {
    // A bundle without dependencies gets a header without ":" (a trailing ":" would mean one
    // dependency with an empty name).
    std::string out = "// bundle manifest written by corvane pack\n";
    for (auto& b : bundles) {
        out += b.spec->name;
        if (!b.spec->dependencies.empty()) {
            out += ":";
            for (size_t i = 0; i < b.spec->dependencies.size(); ++i) out += (i ? "," : "") + b.spec->dependencies[i];
        }
        out += "\n";
        if (!b.packLine.empty()) out += b.packLine + "\n";
        for (auto& a : b.assets) out += " " + a + "\n";
        out += "\n";
    }
    return out;
}

PackResult ContentPacker::Pack(const PackOptions& options) {
    const fs::path root = options.source;
    if (!fs::is_directory(root))
        throw std::runtime_error(options.source + ": the content source folder does not exist");
    const PackDescription desc = PackDescription::Load(options.source);
    const std::string descFile = (root / PackDescription::kFileName).string();
    PackResult result;

    // Gather the work first, so progress knows its total.
    std::vector<BundleAssets> bundles;
    std::map<std::string, std::string> owner;  // asset path key -> bundle
    for (auto& spec : desc.bundles) {
        BundleAssets b{&spec, ExpandAssets(spec, root, descFile), {}};
        for (auto& a : b.assets) {
            auto [it, fresh] = owner.emplace(a, spec.name);
            if (!fresh)
                throw std::runtime_error((root / a).string() + ": in two bundles (\"" + it->second + "\" and \"" +
                                         spec.name + "\"); an asset belongs to one bundle");
        }
        bundles.push_back(std::move(b));
    }
    if (!owner.count(desc.buildConfig))
        throw std::runtime_error((root / desc.buildConfig).string() +
                                 ": the build configuration file is in no bundle (or missing); list it in " + descFile);
    CheckBuildConfig((root / desc.buildConfig).string(), result.appVer, result.resVer);

    std::string firstScene;
    if (!desc.firstScene.empty()) {
        const std::string file = (root / desc.firstScene).string();
        if (!engine::io::File::Exists(file))
            throw std::runtime_error(file + ": the first scene named in " + descFile + " is missing");
        firstScene = engine::io::File::ReadAllText(file);
        try {
            engine::SceneDescription::Parse(firstScene);
        } catch (const std::exception& e) {
            throw std::runtime_error(file + ": " + e.what());
        }
    }

    std::vector<std::string> scripts;
    const fs::path luaRoot = root / desc.lua;
    if (!desc.lua.empty()) {
        if (!fs::is_directory(luaRoot))
            throw std::runtime_error(luaRoot.string() + ": the Lua folder named in " + descFile + " does not exist");
        for (auto& f : fs::recursive_directory_iterator(luaRoot))
            if (f.is_regular_file()) scripts.push_back(Rel(f.path(), luaRoot));
        std::sort(scripts.begin(), scripts.end());
        if (!scripts.empty() && (!options.archivePassword || options.archivePassword->empty()))
            throw std::runtime_error(descFile +
                                     ": the scripts need the script archive's password; give a settings file "
                                     "(--settings) with \"secrets.scriptArchivePassword\"");
    }

    size_t done = 0;
    const size_t total = bundles.size() + desc.packs.size() + scripts.size() + 3;
    auto step = [&](const std::string& what) {
        ++done;
        if (options.progress) options.progress(done, total, what);
    };

    const fs::path server = fs::path(options.output) / "server";
    fs::create_directories(server);
    for (auto& f : fs::directory_iterator(server))
        if (f.is_regular_file()) fs::remove(f.path());  // files of an earlier run

    // Bundles: every asset decoded once, so bad content is refused here.
    std::vector<std::string> published;  // file names in the content folder, in list order
    for (auto& b : bundles) {
        engine::BundleWriter writer(b.spec->name);
        for (auto& a : b.assets) {
            const std::string file = (root / a).string();
            std::vector<uint8_t> bytes = engine::io::File::ReadAllBytes(file);
            engine::BundleEntry entry{a, engine::AssetKindForPath(a), 0, bytes.size()};
            try {
                engine::AssetDecoder::Decode(entry, bytes);
            } catch (const std::exception& e) {
                throw std::runtime_error(file + ": " + e.what());
            }
            writer.Add(a, entry.kind, bytes);
        }
        writer.WriteTo((server / b.spec->name).string());
        published.push_back(b.spec->name);
        result.bundles.push_back(b.spec->name);
        result.assetCount += b.assets.size();
        step("bundle " + b.spec->name + " (" + std::to_string(b.assets.size()) + " assets)");
    }

    // Pack files: their bundles one after another; the manifest tells where each one is.
    for (auto& pack : desc.packs) {
        std::vector<uint8_t> bytes;
        for (auto& name : pack.bundles) {
            auto one = engine::io::File::ReadAllBytes((server / name).string());
            for (auto& b : bundles)
                if (b.spec->name == name)
                    b.packLine =
                        "@" + pack.name + "/" + std::to_string(bytes.size()) + "/" + std::to_string(one.size());
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        engine::io::File::WriteAllBytes((server / pack.name).string(), bytes);
        published.push_back(pack.name);
        step("pack " + pack.name);
    }

    engine::io::File::WriteAllText((server / Karvo::Settings::buildFileName).string(), FormatBuild(bundles));
    published.push_back(Karvo::Settings::buildFileName);
    step("manifest " + Karvo::Settings::buildFileName);

    // Scripts: compiled when asked, into the password archive and the package's Lua folder.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> shipped;
    for (auto& s : scripts) {
        const std::string file = (luaRoot / s).string();
        std::vector<uint8_t> bytes = engine::io::File::ReadAllBytes(file);
        if (options.compiler && fs::path(s).extension() == ".lua") {
            try {
                bytes = options.compiler->Compile(s, std::string(bytes.begin(), bytes.end()));
            } catch (const std::exception& e) {
                throw std::runtime_error(file + ": does not compile: " + e.what());
            }
        }
        shipped.emplace_back(s, std::move(bytes));
        step("script " + s);
    }
    const std::string archiveName = "_wyp.zip";
    if (!shipped.empty()) {
        ZipWriter archive((server / archiveName).string());
        archive.SetPassword(options.archivePassword);
        for (auto& [name, bytes] : shipped) archive.AddBytes(name, bytes, ZipWriter::Method::Deflate);
        archive.Close();
        published.push_back(archiveName);
    }
    result.scriptCount = shipped.size();
    step("script archive " + archiveName);

    std::vector<Karvo::FileItem> list;
    for (auto& name : published) {
        const std::string file = (server / name).string();
        list.emplace_back(name, int64_t(fs::file_size(file)), Md5Hex(file));
    }
    engine::io::File::WriteAllText((server / Karvo::Settings::listFileName).string(), Karvo::ContentList::Format(list));
    published.push_back(Karvo::Settings::listFileName);

    result.serverDir = server.string();
    result.packagePath = (fs::path(options.output) / "game.apk").string();
    ZipWriter package(result.packagePath);
    for (auto& name : published)
        package.AddFile("assets/bundles/" + name, (server / name).string(), ZipWriter::Method::Store);
    for (auto& [name, bytes] : shipped) package.AddBytes("assets/lua/" + name, bytes, ZipWriter::Method::Deflate);
    if (!firstScene.empty())
        package.AddBytes(
            kFirstSceneEntry,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(firstScene.data()), firstScene.size()),
            ZipWriter::Method::Deflate);
    package.Close();
    step("package " + result.packagePath);
    return result;
}

}  // namespace corvane::pack
