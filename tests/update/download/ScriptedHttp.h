#pragma once
// A transport for update tests: answers from a table of served files, each answer visible at
// the next frame's integration step (as the engine's web requests are). Every request is
// written down in the order it was sent, and a script can replace any answer (an error
// status, a short body, a broken connection).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "update/sdk/Http.h"

namespace testing_support {

struct HttpCall {
    std::string url;
    bool ranged = false;
    int64_t offset = 0;
    int64_t length = 0;
    bool operator==(const HttpCall&) const = default;
};

struct HttpAnswer {
    bool error = false;
    std::string errorMessage;
    std::string body;
};

class ScriptedHttp final : public KarvoSDK::Http {
public:
    // url -> content
    std::map<std::string, std::string> files;
    // Called with each request and its index among all requests sent; an answer replaces the
    // served one.
    std::function<std::optional<HttpAnswer>(const HttpCall&, size_t index)> script;
    std::vector<HttpCall> calls;

    std::shared_ptr<KarvoSDK::HttpRequest> Get(const std::string& url) override;
    std::shared_ptr<KarvoSDK::HttpRequest> Get(const std::string& url, int64_t offset, int64_t length) override;

    // The answer a server holding `files` gives.
    HttpAnswer Serve(const HttpCall& call) const;
    // The ranged calls only.
    std::vector<HttpCall> RangedCalls() const;
    // What Send does: records the call and works out its answer.
    HttpAnswer Answer(const HttpCall& call);
};

}  // namespace testing_support
