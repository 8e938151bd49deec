#pragma once
// A first-in first-out queue of recycled records. Kept in one vector that is compacted in
// place, so a steady take-one/give-one pattern allocates nothing once it has warmed up.
#include <cstddef>
#include <utility>
#include <vector>

namespace com::tolva::plugin::res {

template <class T>
class RecycleQueue {
public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }

    void push(T item) {
        if (head_ > 0 && head_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        items_.push_back(std::move(item));
    }
    // The oldest item; the queue must not be empty.
    T pop() {
        T item = std::move(items_[head_++]);
        if (head_ == items_.size()) {
            items_.clear();
            head_ = 0;
        }
        return item;
    }
    void clear() {
        items_.clear();
        head_ = 0;
    }

private:
    std::vector<T> items_;
    size_t head_ = 0;
};

}  // namespace com::tolva::plugin::res
