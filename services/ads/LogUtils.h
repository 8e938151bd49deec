#pragma once
// The ad code's log lines: each led by the ad log tag, written to the engine log. A line
// written on another thread than the one bound as main is handed to the main thread, since
// the engine log is not made for concurrent writers.
#include <string>
#include <thread>

class LogUtils {
public:
    static constexpr const char* Tag = "[CorvaneAds] ";

    static void Log(const std::string& text);
    static void LogError(const std::string& text);
    // Binds the calling thread as the main thread (the ad controllers do, when created).
    static void BindMainThread() { mainThread_ = std::this_thread::get_id(); }
    static bool OnMainThread();

private:
    static void Write(bool error, const std::string& text);
    static inline std::thread::id mainThread_{};
};
