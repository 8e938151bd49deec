/*
 * Turns a content source folder into a server content folder and a game package. A run first loads
 * the description, expands and checks the assets, scene and scripts it names, and then writes
 * bundles, packs, manifest, scripts, list, optional signed sums and package in that fixed order.
 * Later phases read back files that earlier ones wrote, and they share a growing list of published
 * file names that decides what is listed, summed and packaged. Errors are thrown as exceptions
 * that mostly name the file at fault, and since the commit comes last, a failed run never reaches
 * it.
 */
#include "tools/pack/ContentPacker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Sha256.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/assets/AssetDecoder.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/io/File.h"
#include "platform/zip/ZipWriter.h"
#include "tools/pack/PackOutput.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Settings.h"
#include "update/karvo/Util.h"
#include "update/sdk/ContentName.h"
#include "update/verify/ContentSums.h"

namespace corvane::pack {

namespace fs = std::filesystem;
using engine::zip::ZipWriter;

namespace {

// Works on the path text alone, so p has to start with root spelled the same way: "src/ui/a.png"
// under "src" gives "ui/a.png". The result has forward slashes on every platform, which keeps
// asset names and lookups the same everywhere.
std::string Rel(const fs::path& p, const fs::path& root) { return p.lexically_relative(root).generic_string(); }

// Every file an asset entry names: the file itself, or a folder's files, sorted by path.
std::vector<std::string> ExpandAssets(const BundleSpec& spec, const fs::path& root, const std::string& descFile) {
    std::vector<std::string> out;
    for (auto& entry : spec.assets) {
        const fs::path p = root / entry;
        // An empty entry would mean the whole source folder, and an absolute one would replace
        // root in the join above. The ".." test looks at the text, so a name like "a..b.png" is
        // refused too.
        if (entry.empty() || fs::path(entry).is_absolute() || entry.find("..") != std::string::npos)
            throw std::runtime_error(descFile + ": bundle \"" + spec.name + "\" names \"" + entry +
                                     "\", which is not a path inside the source folder");
        if (fs::is_regular_file(p)) {
            out.push_back(Rel(p, root));
        } else if (fs::is_directory(p)) {
            std::vector<std::string> files;
            for (auto& f : fs::recursive_directory_iterator(p))
                if (f.is_regular_file()) files.push_back(Rel(f.path(), root));
            // Directory iteration has no defined order, so sorting keeps the output the same from
            // run to run. Each folder is sorted by itself; the entries keep the order of the
            // description.
            std::sort(files.begin(), files.end());
            out.insert(out.end(), files.begin(), files.end());
        } else {
            throw std::runtime_error((root / entry).string() + ": not found (named by bundle \"" + spec.name +
                                     "\" in " + descFile + ")");
        }
    }
    return out;
}

// Sets both outputs only after both members have passed the checks, so a throw leaves them
// untouched.
void CheckBuildConfig(const std::string& file, std::string& appVer, std::string& resVer) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(engine::io::File::ReadAllText(file));
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number out of range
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

// Bundle "ui" with dependencies "base" and "fonts", pack line "@p/0/120" and asset "a/b.png"
// becomes the lines "ui:base,fonts", "@p/0/120", " a/b.png" and a blank one. The leading space
// marks an asset line, and a bundle that is in no pack has no "@" line.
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

namespace {

// One pack run: what the source holds, gathered and checked first, then written phase by
// phase into the temporary output, which is moved into place only at the end.
class PackRun {
public:
    // Options and output are held by reference and must outlive the run.
    PackRun(const PackOptions& options, PackOutput& out)
        : options_(options), out_(out), root_(options.source), server_(out.server()) {}

    // The order matters: packs need the bundle files, the manifest needs the pack lines, the list
    // needs every content file finished, and the sums and package need the list's name among the
    // published files. An object is good for one run, because its lists and counters are never
    // reset.
    PackResult Run() {
        Gather();
        WriteBundles();
        WritePacks();
        WriteManifest();
        WriteScripts();
        WriteList();
        WriteSums();
        WritePackage();
        // With content version "1.2.0" a versioned run commits to "server/1.2.0", otherwise to
        // "server". The paths in the result are those after the move, not the temporary ones.
        const std::string serverPath = options_.versioned ? "server/" + result_.resVer : "server";
        out_.Commit(serverPath);
        result_.serverDir = (out_.output() / serverPath).string();
        result_.packagePath = (out_.output() / "game.apk").string();
        return result_;
    }

private:
    using BundleAssets = ContentPacker::BundleAssets;

    // Counts even when nobody listens. Each call must have its share in total_, or the progress
    // will not end at the total.
    void Step(const std::string& what) {
        ++done_;
        if (options_.progress) options_.progress(done_, total_, what);
    }

    void Gather() {
        desc_ = PackDescription::Load(options_.source);
        descFile_ = (root_ / PackDescription::kFileName).string();
        std::map<std::string, std::string> owner;  // asset path -> bundle
        for (auto& spec : desc_.bundles) {
            // Keeps a pointer into desc_.bundles, so that vector must not change once this loop
            // has started.
            BundleAssets b{&spec, ExpandAssets(spec, root_, descFile_), {}};
            for (auto& a : b.assets) {
                // emplace leaves an existing owner in place and reports it. This also catches an
                // asset named twice by one bundle, for example once by itself and once through its
                // folder; the message then shows the same bundle twice.
                auto [it, fresh] = owner.emplace(a, spec.name);
                if (!fresh)
                    throw std::runtime_error((root_ / a).string() + ": in two bundles (\"" + it->second + "\" and \"" +
                                             spec.name + "\"); an asset belongs to one bundle");
            }
            bundles_.push_back(std::move(b));
        }
        // The lookup compares text, so the description has to spell this path just as the expanded
        // asset names do.
        if (!owner.count(desc_.buildConfig))
            throw std::runtime_error((root_ / desc_.buildConfig).string() +
                                     ": the build configuration file is in no bundle (or missing); list it in " +
                                     descFile_);
        CheckBuildConfig((root_ / desc_.buildConfig).string(), result_.appVer, result_.resVer);
        // The version becomes a folder name only in a versioned run, so other runs accept any text
        // here.
        if (options_.versioned) {
            if (auto problem = KarvoSDK::ContentName::Problem(result_.resVer))
                throw std::runtime_error((root_ / desc_.buildConfig).string() + ": the content version \"" +
                                         result_.resVer + "\" " + *problem +
                                         ", so it cannot name the release folder of --versioned");
        }
        GatherFirstScene();
        GatherScripts();
        // Can be computed only now that the scripts are known. The fixed steps are manifest,
        // script archive and package, plus the signed sums when there is a key; writing the list
        // reports none. With 3 bundles, 1 pack, 5 scripts and a key the total is 13.
        total_ = bundles_.size() + desc_.packs.size() + scripts_.size() + (options_.signingKeyPem ? 4 : 3);
    }

    void GatherFirstScene() {
        // Without a first scene the text stays empty, and the package then gets no scene entry.
        if (desc_.firstScene.empty()) return;
        const std::string file = (root_ / desc_.firstScene).string();
        if (!engine::io::File::Exists(file))
            throw std::runtime_error(file + ": the first scene named in " + descFile_ + " is missing");
        firstScene_ = engine::io::File::ReadAllText(file);
        try {
            // The parsed scene is dropped; parsing just proves that the text is valid. The package
            // gets the text as it was read.
            engine::SceneDescription::Parse(firstScene_);
        } catch (const std::exception& e) {
            throw std::runtime_error(file + ": " + e.what());
        }
    }

    void GatherScripts() {
        if (desc_.lua.empty()) return;
        luaRoot_ = root_ / desc_.lua;
        if (!fs::is_directory(luaRoot_))
            throw std::runtime_error(luaRoot_.string() + ": the Lua folder named in " + descFile_ + " does not exist");
        for (auto& f : fs::recursive_directory_iterator(luaRoot_))
            if (f.is_regular_file()) scripts_.push_back(Rel(f.path(), luaRoot_));
        std::sort(scripts_.begin(), scripts_.end());
        // Asked for only when there are scripts, and checked here so that the run stops before
        // anything is decoded or written.
        if (!scripts_.empty() && (!options_.archivePassword || options_.archivePassword->empty()))
            throw std::runtime_error(descFile_ +
                                     ": the scripts need the script archive's password; give a settings file "
                                     "(--settings) with \"secrets.scriptArchivePassword\"");
    }

    // Bundles: every asset decoded once, so bad content is refused here.
    void WriteBundles() {
        for (auto& b : bundles_) {
            engine::BundleWriter writer(b.spec->name);
            for (auto& a : b.assets) {
                const std::string file = (root_ / a).string();
                std::vector<uint8_t> bytes = engine::io::File::ReadAllBytes(file);
                engine::BundleEntry entry{a, engine::AssetKindForPath(a), 0, bytes.size()};
                try {
                    // The decoded asset is thrown away and the bundle gets the original bytes. The
                    // entry describes the asset as if it stood alone, at offset 0 with its full
                    // size.
                    engine::AssetDecoder::Decode(entry, engine::AssetBytes::CopyOf(bytes));
                } catch (const std::exception& e) {
                    throw std::runtime_error(file + ": " + e.what());
                }
                writer.Add(a, entry.kind, bytes);
            }
            writer.WriteTo((server_ / b.spec->name).string());
            // Publishing in writing order, bundles first and then packs, manifest and script
            // archive, gives the list its order.
            published_.push_back(b.spec->name);
            result_.bundles.push_back(b.spec->name);
            result_.assetCount += b.assets.size();
            Step("bundle " + b.spec->name + " (" + std::to_string(b.assets.size()) + " assets)");
        }
    }

    // Pack files: their bundles one after another; the manifest tells where each one is.
    void WritePacks() {
        for (auto& pack : desc_.packs) {
            std::vector<uint8_t> bytes;
            for (auto& name : pack.bundles) {
                auto one = engine::io::File::ReadAllBytes((server_ / name).string());
                for (auto& b : bundles_)
                    if (b.spec->name == name)
                        b.packLine =
                            "@" + pack.name + "/" + std::to_string(bytes.size()) + "/" + std::to_string(one.size());
                bytes.insert(bytes.end(), one.begin(), one.end());
            }
            engine::io::File::WriteAllBytes((server_ / pack.name).string(), bytes);
            published_.push_back(pack.name);
            Step("pack " + pack.name);
        }
    }

    void WriteManifest() {
        engine::io::File::WriteAllText((server_ / Karvo::Settings::buildFileName).string(),
                                       ContentPacker::FormatBuild(bundles_));
        published_.push_back(Karvo::Settings::buildFileName);
        Step("manifest " + Karvo::Settings::buildFileName);
    }

    // Scripts: every Lua script compiled, so a syntax error never ships; the bytecode ships
    // when asked, else the text. Then the password archive.
    void WriteScripts() {
        for (auto& s : scripts_) {
            const std::string file = (luaRoot_ / s).string();
            std::vector<uint8_t> bytes = engine::io::File::ReadAllBytes(file);
            // Files with another extension, and all files when no compiler is given, ship as they
            // were read. Without the bytecode option the compiled result serves as a check and is
            // dropped.
            if (options_.compiler && fs::path(s).extension() == ".lua") {
                std::vector<uint8_t> compiled;
                try {
                    compiled = options_.compiler->Compile(s, std::string(bytes.begin(), bytes.end()));
                } catch (const std::exception& e) {
                    throw std::runtime_error(file + ": does not compile: " + e.what());
                }
                if (options_.bytecode) bytes = std::move(compiled);
            }
            // Kept in memory because both the archive and the package take their scripts from
            // here, so the two hold the same bytes.
            shipped_.emplace_back(s, std::move(bytes));
            Step("script " + s);
        }
        // With no scripts there is no archive and its name is not published, since the list would
        // otherwise look for a file that does not exist. The step below is reported all the same,
        // because total_ counts it.
        if (!shipped_.empty()) {
            ZipWriter archive((server_ / kArchiveName).string());
            archive.SetPassword(options_.archivePassword);
            for (auto& [name, bytes] : shipped_) archive.AddBytes(name, bytes, ZipWriter::Method::Deflate);
            // The archive has to be complete on disk before WriteList takes its size and hash.
            archive.Close();
            published_.push_back(kArchiveName);
        }
        result_.scriptCount = shipped_.size();
        Step(std::string("script archive ") + kArchiveName);
    }

    // Sizes and hashes come from the finished files, so a file changed after this point would no
    // longer match its entry. The list cannot contain its own hash, so its name is published only
    // after it has been written, in time for the package.
    void WriteList() {
        std::vector<Karvo::FileItem> list;
        for (auto& name : published_) {
            const std::string file = (server_ / name).string();
            list.emplace_back(name, int64_t(fs::file_size(file)), Md5Hex(file));
        }
        engine::io::File::WriteAllText((server_ / Karvo::Settings::listFileName).string(),
                                       Karvo::ContentList::Format(list));
        published_.push_back(Karvo::Settings::listFileName);
    }

    // The signed release: every content file's size and SHA-256 under the content version, and
    // the signature over those exact bytes. Neither goes into the package or into "_list".
    void WriteSums() {
        if (!options_.signingKeyPem) return;
        KarvoSDK::ContentSums sums;
        sums.version = result_.resVer;
        for (auto& name : published_) {
            // The list is among the published names by now, but it is not a content file and gets
            // no sum.
            if (name == Karvo::Settings::listFileName) continue;
            auto bytes = engine::io::File::ReadAllBytes((server_ / name).string());
            sums.entries.push_back(
                {name, int64_t(bytes.size()), Karvo::Util::HashToString(engine::crypto::Sha256::Hash(bytes))});
        }
        const std::string text = KarvoSDK::ContentSums::Format(sums);
        auto signature = engine::crypto::Ed25519::Sign(
            *options_.signingKeyPem,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            options_.signingKeyName);
        // The file must hold the signed text byte for byte; formatting it again or adding a
        // newline here would break the signature. These two names are not added to published_,
        // which is what keeps them out of the package.
        engine::io::File::WriteAllText((server_ / KarvoSDK::ContentSums::kFileName).string(), text);
        engine::io::File::WriteAllText((server_ / KarvoSDK::ContentSums::kSignatureFileName).string(),
                                       engine::crypto::Base64::Encode(signature) + "\n");
        Step(std::string("signed ") + KarvoSDK::ContentSums::kFileName + " (" + std::to_string(sums.entries.size()) +
             " files, version " + sums.version + ")");
    }

    // Goes through published_ after the list has been added, so the package carries the content
    // files and the list that describes them.
    void WritePackage() {
        ZipWriter package(out_.package().string());
        for (auto& name : published_)
            package.AddFile("assets/bundles/" + name, (server_ / name).string(), ZipWriter::Method::Store);
        for (auto& [name, bytes] : shipped_) package.AddBytes("assets/lua/" + name, bytes, ZipWriter::Method::Deflate);
        if (!firstScene_.empty())
            package.AddBytes(
                kFirstSceneEntry,
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(firstScene_.data()), firstScene_.size()),
                ZipWriter::Method::Deflate);
        package.Close();
        // Names the final path, although the file stays in the temporary output until Run commits.
        Step("package " + (out_.output() / "game.apk").string());
    }

    static constexpr const char* kArchiveName = "_wyp.zip";

    const PackOptions& options_;
    PackOutput& out_;
    const fs::path root_;
    const fs::path server_;
    PackDescription desc_;
    std::string descFile_;
    // Each element points into desc_.bundles; its pack line stays empty until WritePacks fills it.
    std::vector<BundleAssets> bundles_;
    std::string firstScene_;
    fs::path luaRoot_;
    // Paths relative to luaRoot_, sorted; they also serve as the entry names in the archive and
    // the package.
    std::vector<std::string> scripts_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> shipped_;
    std::vector<std::string> published_;  // file names in the content folder, in list order
    PackResult result_;
    size_t done_ = 0;
    size_t total_ = 0;
};

}  // namespace

// The source is checked before the output object is created, so a mistyped source folder fails
// before any output is set up.
PackResult ContentPacker::Pack(const PackOptions& options) {
    if (!fs::is_directory(options.source))
        throw std::runtime_error(options.source + ": the content source folder does not exist");
    PackOutput out(options.output);
    return PackRun(options, out).Run();
}

}  // namespace corvane::pack
