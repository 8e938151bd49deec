#include "app/update/NetSettingsReader.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "app/HostSettings.h"

namespace {

[[noreturn]] void Refuse(const corvane::HostSettings& settings, const std::string& key, const std::string& what) {
    const std::string where = settings.source().empty() ? "" : " (" + settings.source() + ")";
    throw std::runtime_error("host settings" + where + ": \"" + key + "\" " + what);
}

// A number in [min, max]; `whole` refuses fractions.
template <class T>
void ReadNumber(const corvane::HostSettings& settings, const std::string& key, T& out, double min, double max,
                bool whole) {
    const nlohmann::json* v = settings.Find(key);
    if (!v) return;
    if (whole ? !v->is_number_integer() : !v->is_number())
        Refuse(settings, key, whole ? "must be a whole number" : "must be a number");
    const double n = v->get<double>();
    if (n < min || n > max) Refuse(settings, key, fmt::format("must be between {} and {}", min, max));
    out = whole ? static_cast<T>(v->get<long long>()) : static_cast<T>(n);
}

}  // namespace

engine::web::NetSettings ReadNetSettings(const corvane::HostSettings& settings) {
    engine::web::NetSettings net;
    ReadNumber(settings, "net.maxBodyBytes", net.maxBodyBytes, 1024, 1ull << 40, true);
    ReadNumber(settings, "net.connectSeconds", net.connectSeconds, 0, 3600, true);
    ReadNumber(settings, "net.stallSeconds", net.stallSeconds, 0, 3600, true);
    ReadNumber(settings, "net.retryDelaySeconds", net.retryDelaySeconds, 0, 3600, false);
    ReadNumber(settings, "net.retryDelayMaxSeconds", net.retryDelayMaxSeconds, 0, 3600, false);
    if (net.retryDelayMaxSeconds < net.retryDelaySeconds)
        Refuse(settings, "net.retryDelayMaxSeconds", "must not be less than \"net.retryDelaySeconds\"");
    if (const nlohmann::json* v = settings.Find("net.extraCaFile")) {
        if (!v->is_string()) Refuse(settings, "net.extraCaFile", "must be a text (the path of a PEM file)");
        net.extraCaFile = v->get<std::string>();
        if (!net.extraCaFile.empty() && !std::ifstream(net.extraCaFile))
            Refuse(settings, "net.extraCaFile", "names \"" + net.extraCaFile + "\", which cannot be read");
    }
    return net;
}
