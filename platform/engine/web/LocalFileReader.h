#pragma once
// Answers file:// and jar:file://<package>!/<entry> addresses on a worker thread of its own,
// the way an HTTP server would: code 200 and the bytes on success.
//
// A missing file, package or entry is a ConnectionError with code 0 (nothing answered, as when
// a host cannot be reached) and an error text naming the path and entry. A package that is
// there but cannot be decoded (not a zip, corrupt or encrypted entry) is a DataProcessingError.
//
// Packages stay open between reads (a few at a time), reopened when the file changes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/engine/web/WebResponse.h"

namespace engine::zip {
class ZipReader;
}

namespace engine::web {

class LocalFileReader {
public:
    // Called on the worker thread with each finished read.
    using Deliver = std::function<void(uint64_t id, WebResponse response)>;

    explicit LocalFileReader(Deliver deliver);
    // Drops reads not started yet and joins the worker.
    ~LocalFileReader();
    LocalFileReader(const LocalFileReader&) = delete;
    LocalFileReader& operator=(const LocalFileReader&) = delete;

    void Read(uint64_t id, std::string url);
    // A read not started yet is dropped; one under way is delivered and ignored by the caller.
    void Cancel(uint64_t id);

private:
    struct Job {
        uint64_t id;
        std::string url;
    };
    struct OpenPackage {
        std::string path;
        std::filesystem::file_time_type modified;
        uintmax_t size = 0;
        std::shared_ptr<zip::ZipReader> reader;
    };
    void Run();
    WebResponse ReadNow(std::string_view url);
    WebResponse ReadFile(const std::string& path);
    WebResponse ReadEntry(const std::string& package, const std::string& entry);
    std::shared_ptr<zip::ZipReader> Package(const std::string& path);

    Deliver deliver_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::unordered_set<uint64_t> cancelled_;
    bool stopping_ = false;
    std::thread thread_;  // started by the first Read

    std::vector<OpenPackage> packages_;  // the worker's; most recently used last
};

}  // namespace engine::web
