/*
 * Wraps dlopen and dlsym so that the load is tried once, on the first Symbol, Error or Loaded
 * call, and a failure is kept as text instead of thrown.
 */
#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::string name, std::string remedy)
    : name_(std::move(name)), remedy_(std::move(remedy)) {}

void SharedLibrary::Open() {
    std::call_once(opened_, [this] {
        // RTLD_NOW makes unresolved functions fail here rather than at a later call. A failed load
        // also completes the once flag, so it is not retried.
        handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        const char* why = dlerror();
        std::lock_guard lock(mutex_);
        error_ = name_ + " could not be loaded (" + (why ? why : "unknown reason") + "): " + remedy_;
    });
}

void* SharedLibrary::Symbol(const char* symbol) {
    Open();
    if (!handle_) return nullptr;
    void* f = dlsym(handle_, symbol);
    if (!f) {
        std::lock_guard lock(mutex_);
        error_ = name_ + " has no function " + symbol + ": it is older than this host needs; " + remedy_;
    }
    return f;
}

std::string SharedLibrary::Error() {
    Open();
    std::lock_guard lock(mutex_);
    return error_;
}

bool SharedLibrary::Loaded() {
    Open();
    return handle_ != nullptr;
}

}  // namespace engine
