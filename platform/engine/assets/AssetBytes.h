#pragma once
// An asset's bytes: one block, written once when the asset is read and only read afterwards.
// Copies share the block (so handing the bytes on costs nothing), and the block lives as long
// as any copy does.
//
// ForOverwrite gives storage that a read fills in place: unlike a std::vector it is not
// zero-filled first, which for a large asset costs as much as the read itself. Its contents
// are undefined until written, so a caller that fails to fill it must drop it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class AssetBytes {
public:
    AssetBytes() = default;
    // Takes over the vector's storage without copying it.
    AssetBytes(std::vector<uint8_t>&& bytes) {
        auto held = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
        size_ = held->size();
        data_ = std::shared_ptr<uint8_t[]>(held, held->data());
    }
    static AssetBytes ForOverwrite(size_t size) {
        AssetBytes b;
        if (size > 0) b.data_ = std::make_shared_for_overwrite<uint8_t[]>(size);
        b.size_ = size;
        return b;
    }
    static AssetBytes CopyOf(std::span<const uint8_t> bytes) {
        AssetBytes b = ForOverwrite(bytes.size());
        std::copy(bytes.begin(), bytes.end(), b.data_.get());
        return b;
    }

    const uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    std::span<const uint8_t> span() const { return {data(), size_}; }
    operator std::span<const uint8_t>() const { return span(); }
    // The same bytes as characters, for parsers of text formats.
    std::string_view chars() const { return {reinterpret_cast<const char*>(data()), size_}; }
    // The storage to fill, for the one who made it with ForOverwrite.
    std::span<uint8_t> writable() { return {data_.get(), size_}; }

private:
    std::shared_ptr<uint8_t[]> data_;
    size_t size_ = 0;
};

}  // namespace engine
