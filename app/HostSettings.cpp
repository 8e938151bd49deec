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
    if (!j.is_object()) throw std::runtime_error("host settings file \"" + path + "\": the top level must be a JSON object");
    HostSettings s(std::move(j));
    s.source_ = path;
    return s;
}

const nlohmann::json* HostSettings::Find(const std::string& dottedKey) const {
    const nlohmann::json* at = &root_;
    size_t start = 0;
    while (true) {
        size_t dot = dottedKey.find('.', start);
        std::string part = dottedKey.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at->is_object()) return nullptr;
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
        if (dot == std::string::npos) return at;
        start = dot + 1;
    }
}

} // namespace corvane
