/*
 * Turns JSON, handed in or read from a file, into a settings object whose root is an object, which
 * the dotted lookups start from.
 */
#include "app/HostSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace corvane {

HostSettings::HostSettings(nlohmann::json root) : root_(std::move(root)) {
    if (!root_.is_object()) throw std::runtime_error("host settings: the top level must be a JSON object");
}

HostSettings HostSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("host settings file \"" + path + "\" cannot be read (missing or not readable)");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error("host settings file \"" + path + "\" is not valid JSON: " + e.what());
    }
    // Tested ahead of the constructor's own check because only this message can name the file.
    if (!j.is_object())
        throw std::runtime_error("host settings file \"" + path + "\": the top level must be a JSON object");
    HostSettings s(std::move(j));
    // Get adds this path to its wrong-kind errors.
    s.source_ = path;
    return s;
}

}  // namespace corvane
