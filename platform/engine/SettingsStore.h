#pragma once
// The key-value settings store (integers, reals, texts) on SQLite. Every write is durable
// when the call returns, so a value written by one run is read by the next.
#include <string>

namespace engine {

class SettingsStore {
public:
    explicit SettingsStore(std::string path);
    ~SettingsStore();

    int GetInt(const std::string& key, int fallback = 0);
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float fallback = 0);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& fallback = "");
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    void Save() {}  // writes are already durable

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace engine
