#pragma once
// What the host settings say about content updates (docs/settings.md, "update.*"):
// whether the hot-update mode runs, where the content server and the version check live,
// whether plain http is allowed off loopback, and how a headless run answers the question
// about downloading over a mobile carrier network.
#include <string>
#include <vector>

namespace corvane::config {
class HostSettings;
}

enum class MobileDataAnswer { Ask, Allow, Deny };

struct HotUpdateSettings {
    bool useHotUpdate = false;
    // Base address of the content server ("_list" and the files below it).
    std::string contentUrl;
    // Base address of the version check; the endpoint is this + "/VersionsCheck/Android".
    std::string versionCheckUrl;
    bool allowInsecureContent = false;
    MobileDataAnswer mobileData = MobileDataAnswer::Ask;
    // "update.publicKey": the content publisher's public keys (one text, or a list while keys
    // are rotated), each one Base64 line. Set, only releases signed by one of them are installed.
    std::vector<std::string> publicKeys;

    // Reads the "update" keys. Throws std::runtime_error naming the key when an address is
    // neither https:// nor (http:// to loopback, or http:// with allowInsecureContent), or when
    // a public key is not a key.
    static HotUpdateSettings Read(const corvane::config::HostSettings& settings);

    // Whether `url` may carry content: https://, or http:// to 127.0.0.0/8, ::1 or localhost.
    // Plain http elsewhere only when `allowInsecure`.
    static bool IsAcceptedAddress(const std::string& url, bool allowInsecure);
    static bool IsLoopbackHttp(const std::string& url);
    // Whether a start-up warning is due: hot update on with an http:// address off loopback.
    bool NeedsInsecureWarning() const;
    // Whether the start-up warning about unauthenticated scripts is due: hot update on and no
    // public key to check releases with.
    bool NeedsUnsignedWarning() const { return useHotUpdate && publicKeys.empty(); }
};
