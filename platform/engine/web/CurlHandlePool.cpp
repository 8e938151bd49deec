/*
 * Idle handles form a stack: the last one given back is the next taken. Take makes a new one only
 * when none is idle.
 */
#include "platform/engine/web/CurlHandlePool.h"

namespace engine::web {

CurlHandlePool::~CurlHandlePool() { Clear(); }

void CurlHandlePool::Clear() {
    for (CURL* easy : idle_) curl_easy_cleanup(easy);
    idle_.clear();
}

CURL* CurlHandlePool::Take() {
    if (idle_.empty()) return curl_easy_init();
    CURL* easy = idle_.back();
    idle_.pop_back();
    return easy;
}

void CurlHandlePool::Give(CURL* easy) {
    if (easy == nullptr) return;
    if (idle_.size() >= keep_) {
        curl_easy_cleanup(easy);
        return;
    }
    // Open connections survive the reset.
    curl_easy_reset(easy);
    idle_.push_back(easy);
}

}  // namespace engine::web
