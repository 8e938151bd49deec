#pragma once
// The asynchronous load of one bundle. The bundle is there once the operation is done (null
// when the load failed). Asking for it earlier finishes the load at once, on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/assets/AssetBundle.h"

namespace engine {

class AsyncJob;

class AssetBundleCreateRequest final : public AsyncOperation {
public:
    // Starts the load: `open` (which may throw) opens the source on the backend's thread, then
    // the index is read there too. `description` names the bundle in error lines.
    static std::shared_ptr<AssetBundleCreateRequest> Start(std::string description,
                                                           std::function<std::shared_ptr<BundleSource>()> open);

    std::shared_ptr<AssetBundle> assetBundle();
    const std::string& description() const { return description_; }

private:
    struct State;
    bool FinishOnMainThread();

    std::shared_ptr<State> state_;
    std::shared_ptr<AsyncJob> job_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string description_;
    bool finished_ = false;
};

}  // namespace engine
