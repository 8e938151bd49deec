/*
 * Looks up dotted keys in a JSON tree and records each one, so that entries nobody read can be
 * listed afterwards. Find() is where keys are recorded, and the other readers go through it.
 * UnknownKeys() compares that record with the tree, so call it after the readers have run. Lookups
 * are const yet write to the record, so concurrent ones need a lock held by the caller.
 */
#include "platform/config/HostSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/config/NearestName.h"

namespace corvane::config {

using nlohmann::json;

HostSettings::HostSettings(json root, std::string source) : root_(std::move(root)), source_(std::move(source)) {
    if (!root_.is_object())
        throw std::runtime_error("host settings" + (source_.empty() ? std::string() : " file \"" + source_ + "\"") +
                                 ": the top level must be a JSON object");
}

HostSettings HostSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("host settings file \"" + path + "\" cannot be read (missing or not readable)");
    std::stringstream text;
    text << in.rdbuf();
    json j;
    try {
        j = json::parse(text.str());
    } catch (const json::exception& e) {  // a syntax error, or a number out of range
        throw std::runtime_error("host settings file \"" + path + "\" is not valid JSON: " + e.what());
    }
    return HostSettings(std::move(j), path);
}

const json* HostSettings::Find(const std::string& dottedKey) const {
    // Recorded before the walk, so a key the file lacks can still be offered as the nearest match
    // for a misspelt one.
    known_.insert(dottedKey);
    const json* at = &root_;
    size_t start = 0;
    // For "net.timeSources" the first pass finds the dot at 3 and steps into "net"; the second
    // starts at 4, finds no dot and returns what "timeSources" holds. An empty key looks for a
    // member with an empty name, not for the root.
    while (true) {
        const size_t dot = dottedKey.find('.', start);
        const std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at->is_object()) return nullptr;
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
        if (dot == std::string::npos) return at;
        start = dot + 1;
    }
}

std::vector<std::string> HostSettings::Names(const std::string& dottedKey) const {
    std::vector<std::string> names;
    const json* v = Find(dottedKey);
    if (!v) return names;
    if (!v->is_object()) FailKind(dottedKey, "an object", *v);
    for (auto& [name, value] : v->items()) {
        // Find() splits at each dot, so a name containing one could not be reached by the dotted
        // key built from it.
        if (name.find('.') != std::string::npos)
            Fail(dottedKey + "." + name, "cannot be read: a name under \"" + dottedKey + "\" must not contain a dot");
        names.push_back(name);
    }
    return names;
}

void HostSettings::RequireObject(const std::string& dottedKey) const {
    if (const json* v = Find(dottedKey); v && !v->is_object()) FailKind(dottedKey, "an object", *v);
}

void HostSettings::Fail(const std::string& dottedKey, const std::string& what) const {
    const std::string where = source_.empty() ? "" : " (" + source_ + ")";
    throw std::runtime_error("host settings" + where + ": \"" + dottedKey + "\" " + what);
}

void HostSettings::FailKind(const std::string& key, const std::string& wanted, const json& v) const {
    Fail(key, "must be " + wanted + ", not " + KindOf(v));
}

std::vector<HostSettings::Unknown> HostSettings::UnknownKeys() const {
    std::vector<Unknown> out;
    CollectUnknown(root_, "", out);
    // The set is sorted, so among equally close keys NearestName() picks the alphabetically first.
    const std::vector<std::string> known(known_.begin(), known_.end());
    for (auto& u : out) u.nearest = NearestName(u.key, known);
    return out;
}

void HostSettings::CollectUnknown(const json& at, const std::string& path, std::vector<Unknown>& out) const {
    // A key asked for covers what is below it only when it is no object (a list, a text);
    // below an object every name is asked for on its own.
    if (!path.empty() && known_.count(path) && !at.is_object()) return;
    // With just "net.a" asked for, {"net": {"a": 1, "b": 2}} yields "net.b" and not "net". An
    // empty object has no names to descend into, so it falls through and is judged by its own
    // path.
    if (at.is_object() && !at.empty()) {
        for (auto& [name, value] : at.items()) CollectUnknown(value, path.empty() ? name : path + "." + name, out);
        return;
    }
    if (!path.empty() && !known_.count(path)) out.push_back({path, ""});
}

}  // namespace corvane::config
