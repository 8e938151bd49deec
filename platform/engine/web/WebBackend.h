#pragma once
// Where web requests go: libcurl in real runs, a double tests complete by hand.
#include <memory>

namespace engine {
class MainThreadQueue;
}

namespace engine::web {

class WebBackend {
public:
    virtual ~WebBackend() = default;
};

std::shared_ptr<WebBackend> MakeDefaultBackend(MainThreadQueue& mainThread);

} // namespace engine::web
