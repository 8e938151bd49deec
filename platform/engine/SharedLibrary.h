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

// Forwarders that give a dlopened library's functions their own names, so calling code reads
// as if the library were linked. LOOKUP(name) is an expression giving the symbol's address (null
// when missing). Each function resolves once; without it a function returns `fallback` (the
// value the library itself returns on failure) or, returning void, does nothing.
#define CORVANE_FORWARD_RESOLVE(LOOKUP, name) static const auto fn = reinterpret_cast<decltype(&name)>(LOOKUP(#name))
#define CORVANE_FORWARD(LOOKUP, ret, name, params, args, fallback) \
    extern "C" ret name params {                                   \
        CORVANE_FORWARD_RESOLVE(LOOKUP, name);                     \
        if (!fn) return fallback;                                  \
        return fn args;                                            \
    }
#define CORVANE_FORWARD_VOID(LOOKUP, name, params, args) \
    extern "C" void name params {                        \
        CORVANE_FORWARD_RESOLVE(LOOKUP, name);           \
        if (fn) fn args;                                 \
    }
