#pragma once
// A shared library opened with dlopen on first use, for the large optional dependencies
// (SDL2, libcurl): a run that never needs one never maps it nor the libraries it pulls in.
//
// Usage:
//     static SharedLibrary curl("libcurl.so.4", "install libcurl (libcurl4) to make web requests");
//     auto init = reinterpret_cast<decltype(&curl_easy_init)>(curl.Symbol("curl_easy_init"));
//     if (!init) Report(curl.Error());  // names the library, why, and what to install
//
// The library is opened at the first Symbol() or Error() call (thread-safe) and never closed.
#include <mutex>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // `remedy` ends the error text: what the user does to get the library.
    SharedLibrary(std::string name, std::string remedy);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function `symbol`; null when the library or the function is missing (Error() then
    // says why).
    void* Symbol(const char* symbol);
    // "" while the library loads fine, else what is missing and what to do.
    std::string Error();
    bool Loaded();

private:
    void Open();

    const std::string name_;
    const std::string remedy_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::mutex mutex_;  // guards error_
    std::string error_;
};

}  // namespace engine
