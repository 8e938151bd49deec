#pragma once
// Easy handles kept for the next transfer instead of being made anew for each one: a content
// update asks for thousands of small ranges. A handle given back is reset (curl_easy_reset:
// every option back to its default, nothing of the last request's headers, body, limits or
// addresses left) before it is used again. I/O thread only.
#include <curl/curl.h>

#include <vector>

namespace engine::web {

class CurlHandlePool {
public:
    // At most `keep` idle handles are held; one given back past that is cleaned up.
    explicit CurlHandlePool(size_t keep = 64) : keep_(keep) {}
    ~CurlHandlePool();
    CurlHandlePool(const CurlHandlePool&) = delete;
    CurlHandlePool& operator=(const CurlHandlePool&) = delete;

    // A handle with default options; null when curl cannot make one.
    CURL* Take();
    // Takes back a handle no multi handle holds any more.
    void Give(CURL* easy);
    size_t idleCount() const { return idle_.size(); }
    // Cleans up every idle handle. A handle keeps the share it was last given even through a
    // reset, so the owner clears the pool before it cleans up that share.
    void Clear();

private:
    size_t keep_;
    std::vector<CURL*> idle_;
};

}  // namespace engine::web
