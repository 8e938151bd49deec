#pragma once
// The publisher platform as the host calls it: initialisation, the compliance check, the
// analytics channel and the login. Everything behind it is the local simulation current at
// the time of the call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/publisher/CoreOptions.h"
#include "platform/publisher/ModuleOptions.h"

namespace engine::publisher {

class PublisherSdk {
public:
    static void Init(const CoreOptions& core, std::vector<std::shared_ptr<ModuleOptions>> modules);
};

class Compliance {
public:
    using Callback = std::function<void(int code, const std::string& message)>;
    static void RegisterCallback(Callback callback);
    // Starts the check for `userIdentifier`; the result reaches the callback later.
    // Throws std::logic_error when the platform or its compliance module is not initialised.
    static void Startup(const std::string& userIdentifier);
    static void Exit();
};

class Analytics {
public:
    static void SetUser(const std::string& userId, const std::string& propertiesJson);
    static void LogEvent(const std::string& name, const std::string& propertiesJson);
    static void ClearUser();
};

class Login {
public:
    static void Logout();
};

}  // namespace engine::publisher
