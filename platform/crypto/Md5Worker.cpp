#include "platform/crypto/Md5Worker.h"

namespace engine::crypto {

Md5Worker::Md5Worker() : thread_([this] { Run(); }) {}

Md5Worker::~Md5Worker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Md5Worker::Update(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // A block larger than the whole bound still goes in once the queue is empty.
    changed_.wait(lock, [&] { return queuedBytes_ == 0 || queuedBytes_ + bytes.size() <= kMaxQueuedBytes; });
    queuedBytes_ += bytes.size();
    queue_.push_back(std::move(bytes));
    lock.unlock();
    changed_.notify_all();
}

Md5::Digest Md5Worker::Final() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return queuedBytes_ == 0; });
    return md5_.Final();
}

void Md5Worker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::vector<uint8_t> bytes = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        md5_.Update(bytes);
        lock.lock();
        queuedBytes_ -= bytes.size();
        changed_.notify_all();
    }
}

}  // namespace engine::crypto
