#pragma once
// The host's settings: a JSON object read from the file given with `--settings` (documented in
// docs/settings.md). Every layer reads its own section from here ("net.*" the services,
// "update.*" the update driver, "ads.*" the ads), by dotted key ("net.timeSources" is
// {"net": {"timeSources": ...}}).
//
// A missing key gives the caller's default. A value of another kind than the key wants is an
// error naming the key and the kind expected (never the value, which may be a secret). A file
// that is missing or not a JSON object is an error naming the file.
//
// Every key asked for counts as known, whether the file has it or not; once every layer has
// read its section, UnknownKeys() lists what the file holds that nobody asked for (a typo, or a
// key of another version), each with the nearest known key.
//
//   auto settings = config::HostSettings::Load("settings.json");
//   int timeout = settings.Get("net.timeoutSeconds", 10);   // throws on "ten"
//   for (auto& u : settings.UnknownKeys()) warn(u.key, u.nearest);
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/config/SettingKind.h"

namespace corvane::config {

class HostSettings {
public:
    HostSettings() = default;
    // Throws std::runtime_error unless `root` is a JSON object. `source` names the file in messages.
    explicit HostSettings(nlohmann::json root, std::string source = "");

    // Throws std::runtime_error naming the file and what is wrong with it.
    static HostSettings Load(const std::string& path);

    // The value under a dotted key; null when a step is missing or not an object.
    const nlohmann::json* Find(const std::string& dottedKey) const;
    bool Has(const std::string& dottedKey) const { return Find(dottedKey) != nullptr; }

    // The value under `dottedKey` as T (bool, a text, a whole or real number, a list of those),
    // or `fallback` when the key is missing.
    template <class T>
    T Get(const std::string& dottedKey, T fallback) const {
        const nlohmann::json* v = Find(dottedKey);
        if (!v) return fallback;
        if (!SettingKind<T>::Is(*v)) {
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
                if (v->is_number_integer())
                    Fail(dottedKey, "must be a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                                        " to " + std::to_string(std::numeric_limits<T>::max()));
            FailKind(dottedKey, SettingKind<T>::Name(), *v);
        }
        return v->get<T>();
    }
    std::string Get(const std::string& dottedKey, const char* fallback) const {
        return Get<std::string>(dottedKey, fallback);
    }
    std::string GetString(const std::string& k, const std::string& fallback = "") const {
        return Get<std::string>(k, fallback);
    }
    // A text that must be one of `choices` (shown in the error when it is not).
    template <class E>
    E Choice(const std::string& dottedKey, E fallback, std::initializer_list<std::pair<const char*, E>> choices) const {
        const nlohmann::json* v = Find(dottedKey);
        if (!v) return fallback;
        std::string names;
        for (auto& [name, value] : choices) {
            if (v->is_string() && v->get<std::string>() == name) return value;
            names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        Fail(dottedKey, "must be one of " + names);
    }
    // The names directly under an object key (empty when missing); throws when it is no object.
    std::vector<std::string> Names(const std::string& dottedKey) const;
    // Throws when the key is there and is no object.
    void RequireObject(const std::string& dottedKey) const;

    // Throws std::runtime_error: host settings (<file>): "<key>" <what>.
    [[noreturn]] void Fail(const std::string& dottedKey, const std::string& what) const;

    struct Unknown {
        std::string key;      // dotted
        std::string nearest;  // the known key it likely meant; empty when none is close
    };
    // Keys of the file (down to values that are no objects) never asked for, in name order.
    std::vector<Unknown> UnknownKeys() const;

    const std::string& source() const { return source_; }
    const nlohmann::json& root() const { return root_; }

private:
    [[noreturn]] void FailKind(const std::string& key, const std::string& wanted, const nlohmann::json& v) const;
    void CollectUnknown(const nlohmann::json& at, const std::string& path, std::vector<Unknown>& out) const;

    nlohmann::json root_ = nlohmann::json::object();
    std::string source_;
    mutable std::set<std::string> known_;  // every dotted key asked for
};

}  // namespace corvane::config
