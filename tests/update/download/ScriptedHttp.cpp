/*
 * Building a request with Get records nothing; the work starts at Send, which calls back into
 * Answer to log the call and pick the scripted or served reply. That reply is fixed at send time,
 * from the script and files as they then stand, and reaches the request later through a
 * main-thread post.
 */
#include "tests/update/download/ScriptedHttp.h"

#include "platform/engine/Engine.h"

namespace testing_support {

namespace {

class ScriptedRequest final : public KarvoSDK::HttpRequest, public std::enable_shared_from_this<ScriptedRequest> {
public:
    ScriptedRequest(ScriptedHttp& http, HttpCall call) : http_(http), call_(std::move(call)) {}

    // Also true before the answer has arrived, so it means failure only once the operation
    // completes.
    bool IsError() const override { return !done_ || answer_.error; }
    std::string ErrorMessage() const override { return answer_.error ? answer_.errorMessage : answer_.body; }
    std::shared_ptr<engine::AsyncOperation> Send() override {
        auto op = std::make_shared<engine::AsyncOperation>();
        HttpAnswer answer = http_.Answer(call_);
        // Holding self keeps the request alive until the post runs, even if the caller drops it.
        engine::Engine::Current().mainThread().Post([self = shared_from_this(), op, answer = std::move(answer)] {
            self->answer_ = answer;
            self->data_.assign(answer.body.begin(), answer.body.end());
            self->done_ = true;
            // Comes last, so code that sees the operation complete finds the results in place.
            op->Complete();
        });
        return op;
    }
    std::string Text() const override { return answer_.body; }
    const std::vector<uint8_t>& Data() const override { return data_; }

private:
    // A plain reference, so the transport must still exist when Send is called.
    ScriptedHttp& http_;
    HttpCall call_;
    HttpAnswer answer_;
    std::vector<uint8_t> data_;
    bool done_ = false;
};

}  // namespace

std::shared_ptr<KarvoSDK::HttpRequest> ScriptedHttp::Get(const std::string& url) {
    return std::make_shared<ScriptedRequest>(*this, HttpCall{url, false, 0, 0});
}

std::shared_ptr<KarvoSDK::HttpRequest> ScriptedHttp::Get(const std::string& url, int64_t offset, int64_t length) {
    return std::make_shared<ScriptedRequest>(*this, HttpCall{url, true, offset, length});
}

HttpAnswer ScriptedHttp::Answer(const HttpCall& call) {
    // Logged before the script runs, so the first request gets index 0.
    calls.push_back(call);
    if (script)
        if (auto scripted = script(call, calls.size() - 1)) return *scripted;
    return Serve(call);
}

HttpAnswer ScriptedHttp::Serve(const HttpCall& call) const {
    auto it = files.find(call.url);
    if (it == files.end()) return {true, "404 Not Found: " + call.url, {}};
    const std::string& content = it->second;
    if (!call.ranged) return {false, {}, content};
    // Also keeps substr from throwing. With 10 bytes, offset 10 fails, while offset 8 with length
    // 5 gives the last 2.
    if (call.offset >= static_cast<int64_t>(content.size())) return {true, "416 Range Not Satisfiable", {}};
    return {false, {}, content.substr(static_cast<size_t>(call.offset), static_cast<size_t>(call.length))};
}

std::vector<HttpCall> ScriptedHttp::RangedCalls() const {
    std::vector<HttpCall> ranged;
    for (const HttpCall& c : calls)
        if (c.ranged) ranged.push_back(c);
    return ranged;
}

}  // namespace testing_support
