#include "platform/engine/web/CurlLibrary.h"

// This file defines the curl functions themselves: no type-checking macros in their place.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "platform/engine/SharedLibrary.h"

namespace engine::web {

namespace {

SharedLibrary& Library() {
    static SharedLibrary library("libcurl.so.4", "install libcurl (libcurl4) to make web requests");
    return library;
}

}  // namespace

bool CurlLibrary::Load() {
    // The newest function the backend calls: a library that has it has all the others.
    return Symbol("curl_multi_wakeup") != nullptr;
}

std::string CurlLibrary::Error() { return Library().Error(); }

void* CurlLibrary::Symbol(const char* name) { return Library().Symbol(name); }

}  // namespace engine::web

// Each curl function resolves once. Without the library the entry points fail the way curl
// does (null handles, an init failure) and the backend reports CurlLibrary::Error() instead of
// starting; the other functions take handles only those entry points make.
#define CORVANE_CURL_RESOLVE(name) CORVANE_FORWARD_RESOLVE(engine::web::CurlLibrary::Symbol, name)
#define CORVANE_CURL(ret, name, params, args, fallback) \
    CORVANE_FORWARD(engine::web::CurlLibrary::Symbol, ret, name, params, args, fallback)
#define CORVANE_CURL_VOID(name, params, args) CORVANE_FORWARD_VOID(engine::web::CurlLibrary::Symbol, name, params, args)

CORVANE_CURL(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
CORVANE_CURL_VOID(curl_global_cleanup, (void), ())
CORVANE_CURL(CURL*, curl_easy_init, (void), (), nullptr)
CORVANE_CURL_VOID(curl_easy_cleanup, (CURL * easy), (easy))
CORVANE_CURL_VOID(curl_easy_reset, (CURL * easy), (easy))
CORVANE_CURL(const char*, curl_easy_strerror, (CURLcode code), (code), "libcurl is not loaded")
CORVANE_CURL(curl_slist*, curl_slist_append, (curl_slist * list, const char* text), (list, text), nullptr)
CORVANE_CURL_VOID(curl_slist_free_all, (curl_slist * list), (list))
CORVANE_CURL(CURLSH*, curl_share_init, (void), (), nullptr)
CORVANE_CURL(CURLSHcode, curl_share_cleanup, (CURLSH * share), (share), CURLSHE_NOT_BUILT_IN)
CORVANE_CURL(CURLM*, curl_multi_init, (void), (), nullptr)
CORVANE_CURL(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_INTERNAL_ERROR)
CORVANE_CURL(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_INTERNAL_ERROR)
CORVANE_CURL(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_INTERNAL_ERROR)
CORVANE_CURL(CURLMcode, curl_multi_poll,
             (CURLM * multi, struct curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready),
             (multi, extra, count, timeoutMs, ready), CURLM_INTERNAL_ERROR)
CORVANE_CURL(CURLMcode, curl_multi_wakeup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
CORVANE_CURL(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left), nullptr)
CORVANE_CURL(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
CORVANE_CURL(const char*, curl_multi_strerror, (CURLMcode code), (code), "libcurl is not loaded")

// The option functions take one value after the option, whose C type the option's number
// gives (curl's CURLOPTTYPE_ ranges): a long, a pointer (data or function), or a curl_off_t.
namespace {

template <typename Fn, typename Handle, typename Option>
auto ForwardOption(Fn fn, Handle handle, Option option, va_list args) {
    const long number = static_cast<long>(option);
    if (number < CURLOPTTYPE_OBJECTPOINT) return fn(handle, option, va_arg(args, long));
    if (number >= CURLOPTTYPE_OFF_T && number < CURLOPTTYPE_BLOB) return fn(handle, option, va_arg(args, curl_off_t));
    return fn(handle, option, va_arg(args, void*));
}

}  // namespace

extern "C" CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    CORVANE_CURL_RESOLVE(curl_easy_setopt);
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    const CURLcode code = ForwardOption(fn, easy, option, args);
    va_end(args);
    return code;
}

extern "C" CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    CORVANE_CURL_RESOLVE(curl_multi_setopt);
    if (!fn) return CURLM_INTERNAL_ERROR;
    va_list args;
    va_start(args, option);
    const CURLMcode code = ForwardOption(fn, multi, option, args);
    va_end(args);
    return code;
}

// Every info item is read through a pointer.
extern "C" CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    CORVANE_CURL_RESOLVE(curl_easy_getinfo);
    if (!fn) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode code = fn(easy, info, va_arg(args, void*));
    va_end(args);
    return code;
}

// Sharing and unsharing take the data kind as an int; the lock functions and user data are
// pointers.
extern "C" CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    CORVANE_CURL_RESOLVE(curl_share_setopt);
    if (!fn) return CURLSHE_NOT_BUILT_IN;
    va_list args;
    va_start(args, option);
    const CURLSHcode code = option == CURLSHOPT_SHARE || option == CURLSHOPT_UNSHARE
                                ? fn(share, option, va_arg(args, int))
                                : fn(share, option, va_arg(args, void*));
    va_end(args);
    return code;
}
