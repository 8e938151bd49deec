#pragma once
// An MD5 computed on a thread of its own, so that hashing bytes as they arrive costs their
// producer only a hand-over: Update() queues bytes, which are hashed in the order given;
// Final() waits until everything queued is hashed, returns the digest and starts afresh.
//
// At most kMaxQueuedBytes wait at a time: an Update() past that waits for room, so a producer
// faster than the hash is held back instead of filling memory, and Final() never waits for
// more than that much hashing (about ten milliseconds). The bound lets the hash fall behind a
// fast transfer by that much and catch up while the transfer waits on the network.
//
//   engine::crypto::Md5Worker md5;
//   md5.Update(std::move(piece1));
//   md5.Update(std::move(piece2));
//   auto digest = md5.Final();      // the same as Md5::Hash(piece1 + piece2)
//
// One producer thread; the destructor drops what is still queued and joins the worker.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/crypto/Md5.h"

namespace engine::crypto {

class Md5Worker {
public:
    static constexpr size_t kMaxQueuedBytes = 8 << 20;

    Md5Worker();
    ~Md5Worker();
    Md5Worker(const Md5Worker&) = delete;
    Md5Worker& operator=(const Md5Worker&) = delete;

    void Update(std::vector<uint8_t> bytes);
    Md5::Digest Final();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> queue_;
    size_t queuedBytes_ = 0;  // queued or being hashed: 0 once everything handed over is hashed
    bool stopping_ = false;
    Md5 md5_;  // the worker's alone while it runs; Final() reads it once the queue is empty
    std::thread thread_;
};

}  // namespace engine::crypto
