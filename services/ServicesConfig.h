#pragma once
// The platform services' settings (docs/settings.md, keys under "net", "ciphers" and
// "wordFilter"), read once at start. Tests fill the struct directly.
//
//   ApplyServicesConfig(LoadServicesConfig(settings));   // before the services are used
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace corvane::config {
class HostSettings;
}

namespace corvane::services {

struct ServicesConfig {
    // Trusted time: the home pages whose Date header gives the time, tried all at once.
    std::vector<std::string> timeSources = {"https://www.baidu.com/", "https://www.qq.com/", "https://www.taobao.com/",
                                            "https://www.jd.com/", "https://www.163.com/"};
    // Seconds one request of the services may take before it counts as failed; 0: no limit.
    int requestTimeoutSeconds = 10;
    // A PEM file of certificates trusted in addition to the system's (empty: none).
    std::string extraCaFile;
    // How the scripts receive the trusted date (custom date pattern, invariant names).
    std::string shortDatePattern = "yyyy/M/d";
    // The device's time zone as a fixed offset from UTC; unset: the host machine's zone.
    std::optional<int> utcOffsetMinutes;

    // The operator's server: login endpoint host ("host" or "host:port"), version notices.
    std::string loginHost;
    std::string versionNoticeHost;
    std::string versionNoticeAndroid = "android.txt";
    std::string versionNoticeOther = "ios.txt";

    // Secrets: the key shared with the operator's server (server list), the key of the
    // scripts' hexadecimal cipher, and a sample of the server key's ciphertext for the
    // start-up self-test (empty: the self-test decrypts its own result).
    std::string serverKey;
    std::string hexKey;
    std::string selfTestSample;

    // The operator's word list files (empty: the default lists).
    std::vector<std::string> wordList;
    std::vector<std::string> extendedWordList;

    std::string LoginUrl() const;                      // "https://<loginHost>/Servers/login.php", or "" without a host
    std::string VersionNoticeUrl(bool android) const;  // "https://<host>/app-version/<file>", or ""
};

// Throws std::runtime_error naming the key (and the settings file) when a value has the
// wrong kind or an unusable value.
ServicesConfig LoadServicesConfig(const corvane::config::HostSettings& settings);
// The same from the settings' JSON object; `source` names the file in messages.
ServicesConfig LoadServicesConfigFromJson(const nlohmann::json& root, const std::string& source = "");

// Makes `config` the one the current engine's services use from now on: what its newly made
// network components read (each engine has its own), and the process's cipher keys and word
// list files (the scripts see those as class fields, one per process).
void ApplyServicesConfig(const ServicesConfig& config);
const ServicesConfig& CurrentServicesConfig();

}  // namespace corvane::services
