#pragma once
// The MD5 of a file being staged, fed with its pieces' bytes as the transfer writes them, so a
// downloaded file is checked against its list entry without reading it back, and hashed on
// the worker's thread while the main thread goes on.
//
// Pieces arrive in any order. A piece that continues the hashed start of the file goes to the
// hash at once, with any kept pieces that then follow; one further on is kept (a copy) while
// fewer than `maxKept` are, else only counted as written. Whatever was not hashed this way —
// the file from hashed() on — the owner reads back from the staged file and adds in order
// with AddReadBack() before Final().
//
//   engine::crypto::Md5Worker worker;
//   StagedFileHash hash(worker, 8);
//   hash.Add(65536, secondPiece);   // kept
//   hash.Add(0, firstPiece);        // both hashed: hashed() == 65536 + secondPiece.size()
//   std::string md5 = hash.Final(); // lowercase hex
//
// `inOrder`, when given, also sees every byte in file order as it goes to the hash (the added
// verifiers' checks are fed this way). One file at a time per worker: making a StagedFileHash
// starts the worker's digest afresh.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/Md5Worker.h"

namespace KarvoSDK {

class StagedFileHash {
public:
    using Consumer = std::function<void(std::span<const uint8_t>)>;
    StagedFileHash(engine::crypto::Md5Worker& md5, size_t maxKept, Consumer inOrder = {});

    // The bytes now written at `offset`.
    void Add(int64_t offset, std::span<const uint8_t> bytes);
    // The staged file's next bytes from hashed() on, as read back from it. The kept pieces are
    // dropped at the first call: the file holds them too.
    void AddReadBack(std::span<const uint8_t> bytes);
    // How much of the file's start is hashed.
    int64_t hashed() const { return hashed_; }
    size_t keptCount() const { return kept_.size(); }
    // The digest of the first hashed() bytes, as lowercase hex.
    std::string Final();

private:
    void Hash(std::vector<uint8_t> bytes);

    engine::crypto::Md5Worker& md5_;
    size_t maxKept_;
    Consumer inOrder_;
    int64_t hashed_ = 0;
    std::map<int64_t, std::vector<uint8_t>> kept_;
};

}  // namespace KarvoSDK
