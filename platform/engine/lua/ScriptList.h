#pragma once
// The lists scripts build and hand to the host (texts, drop-down options, scene objects): a
// host object holding the elements, indexed from 0 as the host's lists are, with the
// predicate, comparison and action callbacks scripts pass as functions.
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::lua {

template <class T>
class ScriptList {
public:
    ScriptList() = default;
    explicit ScriptList(std::vector<T> items) : items_(std::move(items)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    void Add(const T& v) { items_.push_back(v); }
    void Insert(int index, const T& v) {
        if (index < 0 || index > Count()) OutOfRange(index, Count() + 1);
        items_.insert(items_.begin() + index, v);
    }
    const T& Get(int index) const { return items_[Checked(index)]; }
    void Set(int index, const T& v) { items_[Checked(index)] = v; }
    void RemoveAt(int index) { items_.erase(items_.begin() + Checked(index)); }
    void Clear() { items_.clear(); }

    // The first element `match` accepts, its index (-1 when none), and how many were removed.
    std::optional<T> Find(const std::function<bool(T)>& match) const {
        const int i = FindIndex(match);
        return i < 0 ? std::nullopt : std::optional<T>(items_[i]);
    }
    int FindIndex(const std::function<bool(T)>& match) const {
        for (int i = 0; i < Count(); ++i)
            if (match && match(items_[i])) return i;
        return -1;
    }
    int RemoveAll(const std::function<bool(T)>& match) {
        const auto before = items_.size();
        std::erase_if(items_, [&](const T& v) { return match && match(v); });
        return static_cast<int>(before - items_.size());
    }
    // `compare(a, b)` < 0 puts a first; the sort is stable.
    void Sort(const std::function<int(T, T)>& compare) {
        if (!compare) return;
        std::stable_sort(items_.begin(), items_.end(), [&](const T& a, const T& b) { return compare(a, b) < 0; });
    }
    void ForEach(const std::function<void(T)>& action) const {
        const auto copy = items_;  // the action may change the list
        for (auto& v : copy)
            if (action) action(v);
    }
    const std::vector<T>& ToArray() const { return items_; }

private:
    // `index` when it names an element; else throws std::out_of_range.
    int Checked(int index) const {
        if (index < 0 || index >= Count()) OutOfRange(index, Count());
        return index;
    }
    [[noreturn]] static void OutOfRange(int index, int size) {
        throw std::out_of_range("list index " + std::to_string(index) + " is outside 0.." + std::to_string(size - 1));
    }
    std::vector<T> items_;
};

}  // namespace engine::lua
