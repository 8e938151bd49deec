#include "update/download/StagedFileHash.h"

#include "update/karvo/Util.h"

namespace KarvoSDK {

StagedFileHash::StagedFileHash(engine::crypto::Md5Worker& md5, size_t maxKept, Consumer inOrder)
    : md5_(md5), maxKept_(maxKept), inOrder_(std::move(inOrder)) {
    md5_.Final();  // drops what an abandoned file left in the worker's digest
}

void StagedFileHash::Add(int64_t offset, std::span<const uint8_t> bytes) {
    if (offset != hashed_) {
        if (offset > hashed_ && kept_.size() < maxKept_)
            kept_.emplace(offset, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        return;
    }
    Hash(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Kept pieces that now follow, in order; any that lie wholly behind are no longer needed.
    for (auto it = kept_.begin(); it != kept_.end() && it->first <= hashed_;) {
        if (it->first == hashed_) Hash(std::move(it->second));
        it = kept_.erase(it);
    }
}

void StagedFileHash::Hash(std::vector<uint8_t> bytes) {
    if (inOrder_) inOrder_(bytes);
    hashed_ += static_cast<int64_t>(bytes.size());
    md5_.Update(std::move(bytes));
}

void StagedFileHash::AddReadBack(std::span<const uint8_t> bytes) {
    kept_.clear();
    Add(hashed_, bytes);
}

std::string StagedFileHash::Final() { return Karvo::Util::HashToString(md5_.Final()); }

}  // namespace KarvoSDK
