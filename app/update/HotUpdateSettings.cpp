/*
 * Turns the "update" keys into a checked HotUpdateSettings and holds the rules for which addresses
 * may carry content. Read collects the keys, then validates the public keys, both addresses and
 * their combination, throwing at the first problem. The address rules are static functions, so the
 * version check can apply them to an address that a server names.
 */
#include "app/update/HotUpdateSettings.h"

#include <arpa/inet.h>

#include <algorithm>
#include <stdexcept>

#include "platform/config/HostSettings.h"
#include "update/verify/SignedRelease.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The host part of "scheme://host[:port]/...", without brackets for IPv6.
std::string HostOf(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return "";
    std::string rest = url.substr(start + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:80" gives
    // "::1".
    if (!rest.empty() && rest[0] == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.find(':'));
}

bool IsInsecure(const std::string& url) {
    return StartsWith(url, "http://") && !HotUpdateSettings::IsLoopbackHttp(url);
}

void Check(const std::string& key, const std::string& url, bool allowInsecure) {
    // An empty address passes, since either one may be left out; Read decides later whether both
    // may be.
    if (url.empty() || HotUpdateSettings::IsAcceptedAddress(url, allowInsecure)) return;
    throw std::runtime_error("host settings: \"" + key + "\" is \"" + url +
                             "\": content and version-check addresses must be https:// (plain http:// only to "
                             "a loopback address, or with \"update.allowInsecureContent\": true for development)");
}

}  // namespace

bool HotUpdateSettings::IsLoopbackHttp(const std::string& url) {
    if (!StartsWith(url, "http://")) return false;
    const std::string host = HostOf(url);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return host == "localhost" || host == "::1";
}

bool HotUpdateSettings::IsAcceptedAddress(const std::string& url, bool allowInsecure) {
    if (StartsWith(url, "https://")) return !HostOf(url).empty();
    if (StartsWith(url, "http://")) return !HostOf(url).empty() && (allowInsecure || IsLoopbackHttp(url));
    return false;
}

bool HotUpdateSettings::NeedsInsecureWarning() const {
    return useHotUpdate && (IsInsecure(contentUrl) || IsInsecure(versionCheckUrl));
}

HotUpdateSettings HotUpdateSettings::Read(const corvane::config::HostSettings& settings) {
    HotUpdateSettings s;
    s.useHotUpdate = settings.Get<bool>("update.useHotUpdate", false);
    s.contentUrl = settings.GetString("update.contentUrl");
    s.versionCheckUrl = settings.GetString("update.versionCheckUrl");
    s.allowInsecureContent = settings.Get<bool>("update.allowInsecureContent", false);
    const std::string answer = settings.GetString("update.mobileData", "ask");
    if (answer == "allow")
        s.mobileData = MobileDataAnswer::Allow;
    else if (answer == "deny")
        s.mobileData = MobileDataAnswer::Deny;
    else if (answer == "ask")
        s.mobileData = MobileDataAnswer::Ask;
    else
        throw std::runtime_error("host settings: \"update.mobileData\" is \"" + answer + "\" (use ask, allow or deny)");
    if (const nlohmann::json* keys = settings.Find("update.publicKey")) {
        if (keys->is_string())
            s.publicKeys.push_back(keys->get<std::string>());
        else if (keys->is_array() && std::all_of(keys->begin(), keys->end(), [](auto& k) { return k.is_string(); }))
            s.publicKeys = keys->get<std::vector<std::string>>();
        else
            throw std::runtime_error("host settings: \"update.publicKey\" must be a text or a list of texts");
        // The parsed keys are dropped: this call only finds a bad key at start-up, and its
        // exception is turned into the type Read promises.
        try {
            KarvoSDK::SignedRelease::ParsePublicKeys(s.publicKeys);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(e.what());
        }
    }
    Check("update.contentUrl", s.contentUrl, s.allowInsecureContent);
    Check("update.versionCheckUrl", s.versionCheckUrl, s.allowInsecureContent);
    if (s.useHotUpdate && s.versionCheckUrl.empty() && s.contentUrl.empty())
        throw std::runtime_error(
            "host settings: \"update.useHotUpdate\" is on but neither \"update.versionCheckUrl\" nor "
            "\"update.contentUrl\" is set");
    return s;
}
