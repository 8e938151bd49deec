#pragma once
// The host's settings: a JSON object read from the file given with `--settings`
// (documented in docs/settings.md). Values are looked up by dotted key ("net.timeSources").
// A missing key gives the caller's default; a file that is missing or not a JSON object is
// an error naming the file.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace corvane {

class HostSettings {
public:
    HostSettings() = default;
    explicit HostSettings(nlohmann::json root);

    // Throws std::runtime_error naming the file and what is wrong with it.
    static HostSettings Load(const std::string& path);

    bool Has(const std::string& dottedKey) const { return Find(dottedKey) != nullptr; }
    const nlohmann::json* Find(const std::string& dottedKey) const { return FindIn(root_, dottedKey); }
    // The value under a dotted key in any JSON object; null when a step is missing or not an
    // object. Inline, so layers that only see the JSON (services) share the same lookup.
    static const nlohmann::json* FindIn(const nlohmann::json& root, const std::string& dottedKey) {
        const nlohmann::json* at = &root;
        size_t start = 0;
        while (true) {
            const size_t dot = dottedKey.find('.', start);
            const std::string part =
                dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!at->is_object()) return nullptr;
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
            if (dot == std::string::npos) return at;
            start = dot + 1;
        }
    }

    template <class T>
    T Get(const std::string& dottedKey, T fallback) const {
        const nlohmann::json* v = Find(dottedKey);
        if (!v) return fallback;
        try {
            return v->get<T>();
        } catch (const nlohmann::json::exception&) {
            throw std::runtime_error("host settings" + Where() + ": \"" + dottedKey + "\" has the wrong kind of value");
        }
    }
    std::string GetString(const std::string& k, const std::string& fallback = "") const {
        return Get<std::string>(k, fallback);
    }

    const std::string& source() const { return source_; }
    const nlohmann::json& root() const { return root_; }

private:
    std::string Where() const { return source_.empty() ? "" : " (" + source_ + ")"; }
    nlohmann::json root_ = nlohmann::json::object();
    std::string source_;
};

}  // namespace corvane
