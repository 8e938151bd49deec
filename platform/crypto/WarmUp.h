#pragma once
// Readies the crypto library on a thread of its own while the caller goes on with other work.
//
// The first digest or cipher a process computes pays for loading the library's configuration
// and building its algorithm tables: about a millisecond and a half, and the host's start-up
// computes one (the string ciphers' self-test) within its first frame. A WarmUp made at the
// start of the process runs that first use (SHA-256, MD5 and AES-256-CBC over a few bytes) on
// a helper thread, so the main thread's first use finds the tables built. The library
// guards its one-time set-up itself, so a use on the main thread while the helper is still at
// work simply waits for that set-up to end; nothing else is shared.
//
//   int main() {
//       engine::crypto::WarmUp warm;   // returns at once
//       ...                            // start-up work; crypto may be used at any point
//   }                                  // the destructor joins the helper
//
// A failure on the helper is dropped: the same failure shows, with its message, at the first
// real use.
#include <thread>

namespace engine::crypto {

class WarmUp {
public:
    WarmUp();
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace engine::crypto
