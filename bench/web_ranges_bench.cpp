// 1 000 ranged 64 KiB GETs, 4 in flight, against nginx on loopback: through WebRequest and
// engine frames (manual clock, frames stepped as fast as possible) versus a plain curl multi
// loop. Both report bytes per second; the gap is what the frame-stepped path costs.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kRanges = 1000;
constexpr int kInFlight = 4;
constexpr size_t kRangeSize = 64 * 1024;
constexpr size_t kFileRanges = 256;  // a 16 MiB file; range i reads slot i % 256

// Members are destroyed in reverse order, so `nginx` goes before the folder it serves. Keep `root`
// declared first.
struct Server {
    testing_support::TempDir root;
    std::unique_ptr<testing_support::Nginx> nginx;
    Server() {
        std::string data(kFileRanges * kRangeSize, '\0');
        // Multiplication binds before the shift, and the cast keeps the low byte: i = 1000 gives
        // 131000 >> 7 = 1023, stored as 0xFF.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 >> 7);
        root.Write("content.bin", data);
        nginx = std::make_unique<testing_support::Nginx>(root.str());
    }
    std::string url() const { return nginx->baseUrl() + "/content.bin"; }
};

// Built on first use and shared by both benchmarks, which call it before their timing loops.
Server& TheServer() {
    static Server server;
    return server;
}

// Both ends of an HTTP range are inclusive, hence the -1. For i = 257 the slot is 1 and the result
// is "bytes=65536-131071".
std::string RangeOf(int i) {
    size_t first = static_cast<size_t>(i) % kFileRanges * kRangeSize;
    return "bytes=" + std::to_string(first) + "-" + std::to_string(first + kRangeSize - 1);
}

void BM_WebRequestEngineFrames(benchmark::State& state) {
    std::string url = TheServer().url();
    engine::Engine engine{engine::EngineOptions{.clock = std::make_shared<engine::ManualClock>()}};
    int64_t bytes = 0, frames = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<engine::web::WebRequestOperation>> flying;
        int sent = 0, finished = 0;
        while (finished < kRanges) {
            // Tops the window up before each frame. Once all 1000 are sent, the window just drains
            // until `finished` catches up.
            while (sent < kRanges && static_cast<int>(flying.size()) < kInFlight) {
                auto req = engine::web::WebRequest::Get(url);
                req->SetRequestHeader("Range", RangeOf(sent++));
                flying.push_back(req->Send());
            }
            engine.Step();
            ++frames;
            // `k` advances only past unfinished requests, because erasing moves the next one into
            // position k.
            for (size_t k = 0; k < flying.size();) {
                if (!flying[k]->isDone()) {
                    ++k;
                    continue;
                }
                const auto& r = flying[k]->webRequest();
                // A 200 would carry the whole file instead of the range, so anything but a 206 of
                // full length ends the run rather than skewing the figure.
                if (r.responseCode() != 206 || r.data().size() != kRangeSize)
                    throw std::runtime_error("range failed: " + r.error());
                // Count the bytes before the erase, since `r` refers into the operation that the
                // erase lets go of.
                bytes += static_cast<int64_t>(r.data().size());
                ++finished;
                flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }
    state.SetBytesProcessed(bytes);
    // `frames` sums over all iterations, so divide by all ranges: 1000 frames over 2 iterations
    // give 0.5. With 4 in flight, the lowest possible value is 0.25.
    state.counters["frames_per_range"] =
        benchmark::Counter(static_cast<double>(frames) / (static_cast<double>(state.iterations()) * kRanges));
}
BENCHMARK(BM_WebRequestEngineFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Slot {
    CURL* easy = nullptr;
    std::string body;
    std::string range;
};

// curl treats a return value other than the bytes it offered as a write error and fails the
// transfer.
size_t Append(char* data, size_t size, size_t count, void* slot) {
    static_cast<Slot*>(slot)->body.append(data, size * count);
    return size * count;
}

void BM_CurlMultiDirect(benchmark::State& state) {
    std::string url = TheServer().url();
    CURLM* multi = curl_multi_init();
    // Sized once and never grown, because curl keeps pointers to these elements.
    std::vector<Slot> slots(kInFlight);
    for (auto& s : slots) {
        s.easy = curl_easy_init();
        curl_easy_setopt(s.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(s.easy, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(s.easy, CURLOPT_WRITEDATA, &s);
        // Lets the completion loop get from a finished easy handle back to its slot.
        curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        int sent = 0, finished = 0;
        // Reuses the slot's easy handle for the next range. The body must be emptied first, since
        // its total size is checked on completion.
        auto start = [&](Slot& s) {
            s.body.clear();
            s.range = RangeOf(sent++).substr(6);  // CURLOPT_RANGE takes "first-last"
            curl_easy_setopt(s.easy, CURLOPT_RANGE, s.range.c_str());
            curl_multi_add_handle(multi, s.easy);
        };
        for (auto& s : slots) start(s);
        while (finished < kRanges) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Slot* s = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &s);
                long code = 0;
                curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &code);
                // Read the result before removing the handle, because removal invalidates `msg`.
                if (msg->data.result != CURLE_OK || code != 206 || s->body.size() != kRangeSize)
                    throw std::runtime_error("direct range failed");
                // An easy handle must leave the multi handle before `start` can add it again for
                // another range.
                curl_multi_remove_handle(multi, s->easy);
                bytes += static_cast<int64_t>(s->body.size());
                ++finished;
                if (sent < kRanges) start(*s);
            }
            // Sleeps until a socket is active or a second passes, instead of spinning. After the
            // last range nothing is left to wait for.
            if (finished < kRanges) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    // Each completed iteration has removed every handle it added, so the easy handles are detached
    // by now and can be freed before the multi handle.
    for (auto& s : slots) curl_easy_cleanup(s.easy);
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_CurlMultiDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
