/*
 * Reads the "net" keys over the defaults of NetSettings and rejects values out of range. The
 * relation between the two retry delays is checked once both are read.
 */
#include "app/update/NetSettingsReader.h"

#include <fmt/format.h>

#include <fstream>
#include <string>

#include "platform/config/HostSettings.h"

namespace {

template <class T>
void ReadNumber(const corvane::config::HostSettings& settings, const std::string& key, T& out, T min, T max) {
    // An absent key keeps the default already in `out`, which then goes through the same range
    // check.
    out = settings.Get<T>(key, out);
    if (out < min || out > max) settings.Fail(key, fmt::format("must be from {} to {}", min, max));
}

}  // namespace

engine::web::NetSettings ReadNetSettings(const corvane::config::HostSettings& settings) {
    engine::web::NetSettings net;
    // The type is given explicitly because the int literal 1024 and the unsigned limit would make
    // deduction fail.
    ReadNumber<uint64_t>(settings, "net.maxBodyBytes", net.maxBodyBytes, 1024, 1ull << 40);
    ReadNumber(settings, "net.connectSeconds", net.connectSeconds, 0, 3600);
    ReadNumber(settings, "net.stallSeconds", net.stallSeconds, 0, 3600);
    ReadNumber(settings, "net.retryDelaySeconds", net.retryDelaySeconds, 0.0, 3600.0);
    ReadNumber(settings, "net.retryDelayMaxSeconds", net.retryDelayMaxSeconds, 0.0, 3600.0);
    if (net.retryDelayMaxSeconds < net.retryDelaySeconds)
        settings.Fail("net.retryDelayMaxSeconds", "must not be less than \"net.retryDelaySeconds\"");
    net.extraCaFile = settings.GetString("net.extraCaFile");
    // Opening the file here reports an unreadable CA file at start-up.
    if (!net.extraCaFile.empty() && !std::ifstream(net.extraCaFile))
        settings.Fail("net.extraCaFile", "names \"" + net.extraCaFile + "\", which cannot be read");
    return net;
}
