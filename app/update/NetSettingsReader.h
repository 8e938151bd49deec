#pragma once
// Reads the "net" keys that bound every request of the host (docs/settings.md): the body
// limit, the connect and stall time-outs, the extra CA file and the retry delays.
#include "platform/engine/web/NetSettings.h"

namespace corvane::config {
class HostSettings;
}

// Throws std::runtime_error naming the key, the kind or range it needs and the settings file.
engine::web::NetSettings ReadNetSettings(const corvane::config::HostSettings& settings);
