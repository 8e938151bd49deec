/*
 * Turns the text of pack.json into a checked PackDescription. Load finds and reads the file and
 * hands its text to Parse, which takes the plain settings first, then the bundles, then their
 * dependencies, then the packs. That order matters: one set of names grows along the way, and
 * later stages check against what earlier ones put there. The first fault found in the text throws
 * std::runtime_error starting with the file's path, so a caller gets a complete description or
 * none.
 */
#include "tools/pack/PackDescription.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/io/File.h"
#include "platform/io/Path.h"

namespace corvane::pack {

namespace {

using nlohmann::json;

// Reads an optional array of texts, in the order written. A missing key gives an empty list, while
// a null, a single text or one entry of another type throws.
std::vector<std::string> Strings(const json& o, const char* key, const std::string& where) {
    std::vector<std::string> out;
    // Has to come first: the const operator[] of nlohmann::json may not be called with a missing
    // key.
    if (!o.contains(key)) return out;
    if (!o[key].is_array()) throw std::runtime_error(where + ": \"" + key + "\" must be an array of texts");
    for (auto& v : o[key]) {
        if (!v.is_string()) throw std::runtime_error(where + ": \"" + key + "\" must be an array of texts");
        out.push_back(v.get<std::string>());
    }
    return out;
}

// A name that becomes a file of the flat content folder.
void CheckName(const std::string& name, const std::string& where) {
    static const std::set<std::string> reserved = {"_build", "_list", "_wyp.zip", ".apply", "info"};
    // A JSON text can hold a NUL character, at which C file calls would cut the name short, so it
    // is refused along with the separators.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw std::runtime_error(where + ": \"" + name + "\" is not a plain file name (no \"/\", \"\\\", \":\")");
    if (reserved.count(name)) throw std::runtime_error(where + ": the name \"" + name + "\" is reserved");
}

}  // namespace

PackDescription PackDescription::Load(const std::string& sourceDir) {
    const std::string file = engine::io::Path::Combine(sourceDir, kFileName);
    if (!engine::io::File::Exists(file))
        throw std::runtime_error(file + ": not found; a content source needs its description file " + kFileName);
    return Parse(engine::io::File::ReadAllText(file), file);
}

PackDescription PackDescription::Parse(const std::string& text, const std::string& file) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number out of range
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error(file + ": must be a JSON object");
    PackDescription d;
    // An absent key reads as empty text, so leaving out `lua` or `firstScene` equals writing ""; a
    // null or a number throws.
    auto text_of = [&](const char* key) {
        if (!j.contains(key)) return std::string();
        if (!j[key].is_string()) throw std::runtime_error(file + ": \"" + key + "\" must be a text");
        return j[key].get<std::string>();
    };
    d.buildConfig = text_of("buildConfig");
    d.lua = text_of("lua");
    d.firstScene = text_of("firstScene");
    if (d.buildConfig.empty())
        throw std::runtime_error(file + ": \"buildConfig\" (the build configuration file) is missing");
    if (!j.contains("bundles") || !j["bundles"].is_array() || j["bundles"].empty())
        throw std::runtime_error(file + ": \"bundles\" must be a non-empty array");
    std::set<std::string> names;
    for (auto& b : j["bundles"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
            throw std::runtime_error(file + ": every bundle needs a \"name\" text");
        BundleSpec s;
        s.name = b["name"].get<std::string>();
        const std::string where = file + ": bundle \"" + s.name + "\"";
        CheckName(s.name, where);
        if (!names.insert(s.name).second) throw std::runtime_error(where + " is declared twice");
        s.assets = Strings(b, "assets", where);
        s.dependencies = Strings(b, "dependencies", where);
        d.bundles.push_back(std::move(s));
    }
    // A second pass, because a bundle may depend on one declared further down. It must run before
    // the pack names join `names`, or a dependency could name a pack and pass.
    for (auto& b : d.bundles)
        for (auto& dep : b.dependencies) {
            if (!names.count(dep))
                throw std::runtime_error(file + ": bundle \"" + b.name + "\" depends on \"" + dep +
                                         "\", which is not declared");
            if (dep == b.name) throw std::runtime_error(file + ": bundle \"" + b.name + "\" depends on itself");
        }
    // Shared by all packs, so a bundle listed twice is refused whether the two entries are in one
    // pack or in two.
    std::set<std::string> packed;
    if (j.contains("packs")) {
        if (!j["packs"].is_array()) throw std::runtime_error(file + ": \"packs\" must be an array");
        for (auto& p : j["packs"]) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
                throw std::runtime_error(file + ": every pack needs a \"name\" text");
            PackSpec s;
            s.name = p["name"].get<std::string>();
            const std::string where = file + ": pack \"" + s.name + "\"";
            CheckName(s.name, where);
            if (names.count(s.name)) throw std::runtime_error(where + " has the name of a bundle");
            // From here on the set mixes bundle and pack names, so a later pack repeating this
            // name fails the check above.
            names.insert(s.name);
            s.bundles = Strings(p, "bundles", where);
            for (auto& b : s.bundles) {
                bool declared = false;
                // Searches the bundles and not `names`, which by now holds this pack's own name
                // too: with that set, a pack could list itself.
                for (auto& spec : d.bundles) declared = declared || spec.name == b;
                if (!declared) throw std::runtime_error(where + " names the undeclared bundle \"" + b + "\"");
                if (!packed.insert(b).second)
                    throw std::runtime_error(where + ": bundle \"" + b + "\" is in two packs");
            }
            d.packs.push_back(std::move(s));
        }
    }
    return d;
}

}  // namespace corvane::pack
