/*
 * Reads local files and zip entries one at a time on a worker thread. Read queues a job, Run takes
 * the oldest, ReadNow chooses plain file or package entry by the address prefix, and the result
 * goes to deliver_. The queue, the cancelled ids and the stop flag are shared under mutex_;
 * packages_ is touched by the worker alone and needs no lock.
 */
#include "platform/engine/web/LocalFileReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/engine/web/WebText.h"
#include "platform/zip/ZipReader.h"

namespace engine::web {

namespace {

constexpr size_t kOpenPackages = 4;

WebResponse Missing(std::string text) { return WebResponse{WebResult::ConnectionError, std::move(text), 0, {}, {}}; }

WebResponse Undecodable(std::string text) {
    return WebResponse{WebResult::DataProcessingError, std::move(text), 0, {}, {}};
}

WebResponse Found(std::vector<uint8_t> bytes) {
    WebResponse r{WebResult::Success, {}, 200, {}, std::move(bytes)};
    r.headers.emplace("Content-Length", std::to_string(r.body.size()));
    return r;
}

// "file:///a/b" and "file://localhost/a/b" are both "/a/b".
std::string PathOfFileUrl(std::string_view url) {
    url.remove_prefix(std::string_view("file://").size());
    if (url.starts_with("localhost/")) url.remove_prefix(std::string_view("localhost").size());
    return PercentDecode(url);
}

}  // namespace

LocalFileReader::LocalFileReader(Deliver deliver) : deliver_(std::move(deliver)) {}

LocalFileReader::~LocalFileReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // Waits for a read under way, whose result still goes to deliver_, so whatever the callback
    // uses must stay alive until then.
    if (thread_.joinable()) thread_.join();
}

void LocalFileReader::Read(uint64_t id, std::string url) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({id, std::move(url)});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void LocalFileReader::Cancel(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a queued id is noted, since Run erases the note when it takes that job; a note for a
    // started or finished read would stay in the set.
    for (const auto& job : jobs_)
        if (job.id == id) {
            cancelled_.insert(id);
            return;
        }
}

void LocalFileReader::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (cancelled_.erase(job.id) > 0) continue;
        }
        // The lock is released by now, so Read and Cancel do not wait for a slow disk.
        deliver_(job.id, ReadNow(job.url));
    }
}

WebResponse LocalFileReader::ReadNow(std::string_view url) {
    if (url.starts_with("jar:file://")) {
        std::string_view rest = url.substr(std::string_view("jar:").size());
        size_t bang = rest.find("!/");
        if (bang == std::string_view::npos)
            return Missing("jar address '" + std::string(url) + "' has no \"!/\" before the entry name");
        return ReadEntry(PathOfFileUrl(rest.substr(0, bang)), PercentDecode(rest.substr(bang + 2)));
    }
    if (url.starts_with("file://")) return ReadFile(PathOfFileUrl(url));
    return Missing("not a local address: '" + std::string(url) + "'");
}

WebResponse LocalFileReader::ReadFile(const std::string& path) {
    std::error_code ec;
    // Checked first because on Linux a folder can open as a stream and fail only on reading.
    if (std::filesystem::is_directory(path, ec)) return Missing("cannot read file '" + path + "': it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Missing("cannot read file '" + path + "': " + std::strerror(errno));
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Missing("cannot read file '" + path + "': read failed");
    return Found(std::move(bytes));
}

WebResponse LocalFileReader::ReadEntry(const std::string& package, const std::string& entry) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(package, ec))
        return Missing("cannot read entry '" + entry + "': package '" + package + "' does not exist");
    std::shared_ptr<zip::ZipReader> reader;
    try {
        reader = Package(package);
    } catch (const zip::ZipError& e) {
        return Undecodable(e.what());
    }
    if (!reader->Contains(entry)) return Missing("entry '" + entry + "' does not exist in package '" + package + "'");
    try {
        return Found(reader->Read(entry));
    } catch (const zip::ZipError& e) {
        return Undecodable(e.what());
    }
}

std::shared_ptr<zip::ZipReader> LocalFileReader::Package(const std::string& path) {
    std::error_code ec;
    // Taken before the package is opened: if the file changes in between, the stored stamp is the
    // older one and the next call reopens it.
    auto modified = std::filesystem::last_write_time(path, ec);
    auto size = std::filesystem::file_size(path, ec);
    for (auto it = packages_.begin(); it != packages_.end(); ++it) {
        if (it->path != path) continue;
        // Taken out in either case: a match goes back in at the end as most recently used, a stale
        // one is dropped.
        OpenPackage open = std::move(*it);
        packages_.erase(it);
        if (open.modified == modified && open.size == size) {
            packages_.push_back(std::move(open));
            return packages_.back().reader;
        }
        break;  // changed on disk: open it again
    }
    auto reader = std::make_shared<zip::ZipReader>(path);
    // The new package is already open here, so one that throws evicts no other. With four held, a
    // fifth pushes out the front one, the least recently used.
    if (packages_.size() >= kOpenPackages) packages_.erase(packages_.begin());
    packages_.push_back({path, modified, size, reader});
    return reader;
}

}  // namespace engine::web
