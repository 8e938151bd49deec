#pragma once
// The publisher platform's core options, given once at initialisation. Every field starts at
// the platform's default.
#include <optional>
#include <string>

namespace engine::publisher {

enum class Region { MainlandChina = 0, Global = 1 };
enum class Language { Auto = 0, SimplifiedChinese = 1, English = 2, TraditionalChinese = 3 };

struct CoreOptions {
    std::string clientId;
    std::string clientToken;  // a secret: never logged, never written out
    Region region = Region::MainlandChina;
    Language preferredLanguage = Language::Auto;
    std::string channel;
    std::string gameVersion;
    std::string propertiesJson;  // sent with the device login event
    std::string caid;
    bool overrideBuiltInParameters = true;
    bool advertiserIdCollection = false;
    bool autoIapEvents = false;
    std::optional<std::string> oaidCertificate;
    bool enableLog = false;
};

}  // namespace engine::publisher
