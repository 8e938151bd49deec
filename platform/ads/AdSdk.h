#pragma once
// The ad platform as the host calls it: initialise, start, ask whether it is ready, and get
// a loader. Everything behind it is the local simulation current at the time of the call.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdLoader.h"

namespace engine::ads {

class AdSdk {
public:
    static void Init(const AdConfig& config);
    // The callback gets the success flag and a message, on the main thread, a frame later.
    static void Start(std::function<void(bool success, const std::string& message)> done);
    static bool IsReady();
    static std::shared_ptr<AdLoader> CreateAdLoader();
};

}  // namespace engine::ads
