/*
 * Gives verifiers their accept-everything defaults and a reader that streams a stored file to a
 * callback over several frames, answering through a box because a routine returns no value.
 */
#include "update/download/StagedFileVerifier.h"

#include <exception>
#include <vector>

#include "update/karvo/Util.h"

namespace KarvoSDK {

engine::Routine StagedFileVerifier::CheckRelease(std::shared_ptr<Http>, std::string, std::vector<Karvo::FileItem>,
                                                 std::shared_ptr<OutPara<std::string>>) {
    co_return;
}

std::unique_ptr<StagedFileVerifier::FileCheck> StagedFileVerifier::BeginFile(const Karvo::FileItem&) { return nullptr; }

engine::Routine StagedFileVerifier::ReadInBlocks(FileSystem& fileSystem, FileLocator fl,
                                                 std::function<void(std::span<const uint8_t>)> consume,
                                                 std::shared_ptr<OutPara<bool>> ok) {
    // Stays false on both early exits below; only reaching the end of the file sets it.
    ok->para = false;
    std::unique_ptr<engine::io::Stream> stream;
    try {
        stream = fileSystem.Open(fl.location, fl.filename, engine::io::FileMode::Open, engine::io::FileAccess::Read);
    } catch (const std::exception&) {
        co_return;
    }
    std::vector<uint8_t> buffer(kBlockSize);
    for (int blocks = 0;;) {
        int n = 0;
        try {
            n = Karvo::Util::ReadFile(*stream, buffer.data(), kBlockSize);
        } catch (const std::exception&) {
            co_return;
        }
        if (n == 0) break;
        // Called outside the try, so an exception from the consumer is not mistaken for an
        // unreadable file.
        consume(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
        // Yields after blocks 10, 20 and so on, which limits a frame to 655360 bytes per call.
        if (++blocks % kBlocksPerFrame == 0) co_await engine::NextFrame{};
    }
    ok->para = true;
}

}  // namespace KarvoSDK
