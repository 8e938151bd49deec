/*
 * Turns the host settings into a ServicesConfig and puts it into force. Loading starts from the
 * struct's defaults, overwrites the fields whose keys are present and checks the values; a bad one
 * ends the load with an exception, so no partly filled configuration is returned. Applying is a
 * separate step that copies the result into the current engine's store and into the static fields
 * of the cipher and word filter classes.
 */
#include "services/ServicesConfig.h"

#include <stdexcept>

#include "platform/config/HostSettings.h"
#include "platform/engine/EngineServices.h"
#include "services/ciphers/DESEncrypt.h"
#include "services/ciphers/MD5ToolsMgr.h"
#include "services/filter/FilterWordMgr.h"
#include "services/filter/WordFilter.h"

namespace corvane::services {

namespace {

using nlohmann::json;

// Typed reads that leave the output untouched when the key is absent, which is how the defaults
// survive. It keeps only a reference, so the settings must outlive it.
class Reader {
public:
    explicit Reader(const config::HostSettings& settings) : settings_(settings) {}

    const json* Find(const std::string& key) const { return settings_.Find(key); }
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const { settings_.Fail(key, what); }
    void Text(const std::string& key, std::string& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_string()) Fail(key, "must be a text, not " + config::KindOf(*v));
            out = v->get<std::string>();
        }
    }
    // A single text counts as a list of one. A list replaces the default entries instead of adding
    // to them, and an empty list leaves the output empty.
    void Texts(const std::string& key, std::vector<std::string>& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_string()) {
            out = {v->get<std::string>()};
            return;
        }
        if (!v->is_array()) Fail(key, "must be a text or a list of texts, not " + config::KindOf(*v));
        out.clear();
        for (const auto& e : *v) {
            if (!e.is_string()) Fail(key, "must be a list of texts");
            out.push_back(e.get<std::string>());
        }
    }
    template <class Int>
    void Number(const std::string& key, Int& out, long long min, long long max) const {
        const json* v = Find(key);
        if (!v) return;
        // A number written with a fraction, such as 10.0, is refused too.
        if (!v->is_number_integer()) Fail(key, "must be a whole number, not " + config::KindOf(*v));
        long long n = v->get<long long>();
        // Both bounds are inclusive and are checked in long long before the cast, so the value
        // cannot be cut off as long as the bounds fit Int.
        if (n < min || n > max) Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        out = static_cast<Int>(n);
    }

private:
    const config::HostSettings& settings_;
};

// The current engine's settings (each engine of a process has its own).
ServicesConfig& Current() { return engine::EngineServices::OfCurrent().Get<ServicesConfig>(); }

}  // namespace

std::string ServicesConfig::LoginUrl() const {
    return loginHost.empty() ? std::string() : "https://" + loginHost + "/Servers/login.php";
}

std::string ServicesConfig::VersionNoticeUrl(bool android) const {
    if (versionNoticeHost.empty()) return {};
    return "https://" + versionNoticeHost + "/app-version/" + (android ? versionNoticeAndroid : versionNoticeOther);
}

ServicesConfig LoadServicesConfigFromJson(const nlohmann::json& root, const std::string& source) {
    return LoadServicesConfig(config::HostSettings(root, source));
}

ServicesConfig LoadServicesConfig(const config::HostSettings& settings) {
    Reader r(settings);
    ServicesConfig c;
    r.Texts("net.timeSources", c.timeSources);
    // The default list is not empty, so this catches a settings file that gives an empty list.
    if (c.timeSources.empty()) r.Fail("net.timeSources", "must name at least one time source");
    for (const auto& url : c.timeSources)
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
            r.Fail("net.timeSources", "holds \"" + url + "\", which is not an http(s) address");
    r.Number("net.timeoutSeconds", c.requestTimeoutSeconds, 0, 3600);
    r.Text("net.extraCaFile", c.extraCaFile);
    r.Text("net.shortDatePattern", c.shortDatePattern);
    if (c.shortDatePattern.empty()) r.Fail("net.shortDatePattern", "must not be empty");
    // The field stays unset without the key, which differs from an offset of 0. The limits are 14
    // hours either way, -840 to 840 minutes.
    if (r.Find("net.utcOffsetMinutes")) {
        int minutes = 0;
        r.Number("net.utcOffsetMinutes", minutes, -14 * 60, 14 * 60);
        c.utcOffsetMinutes = minutes;
    }
    r.Text("net.loginHost", c.loginHost);
    r.Text("net.versionNoticeHost", c.versionNoticeHost);
    r.Text("net.versionNoticeAndroid", c.versionNoticeAndroid);
    r.Text("net.versionNoticeOther", c.versionNoticeOther);
    for (const char* key : {"net.loginHost", "net.versionNoticeHost"}) {
        std::string host;
        r.Text(key, host);
        if (host.find_first_of("/?#@ ") != std::string::npos) r.Fail(key, "must be a host name (and port) only");
    }
    r.Text("ciphers.serverKey", c.serverKey);
    r.Text("ciphers.hexKey", c.hexKey);
    r.Text("ciphers.selfTestSample", c.selfTestSample);
    r.Texts("wordFilter.list", c.wordList);
    r.Texts("wordFilter.extendedList", c.extendedWordList);
    return c;
}

void ApplyServicesConfig(const ServicesConfig& config) {
    // This store belongs to one engine, but the static fields below are shared by the process:
    // with two engines, the last configuration applied sets the keys and lists for both.
    Current() = config;
    DESEncrypt::sKey = config.serverKey;
    MD5ToolsMgr::sKey = config.hexKey;
    WordFilter::SetListFiles(config.wordList);
    FilterWordMgr::SetListFiles(config.extendedWordList);
}

// Refers to the live store, so a later ApplyServicesConfig in the same engine changes what the
// reference shows.
const ServicesConfig& CurrentServicesConfig() { return Current(); }

}  // namespace corvane::services
