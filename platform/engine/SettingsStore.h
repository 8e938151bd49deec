#pragma once
// The key-value settings store (integers, reals, texts) on SQLite. Every write is durable
// when the call returns, so a value written by one run is read by the next.
//
// Each key holds one value of one kind. A getter returns its fallback when the key is absent
// or when the key holds another kind (GetInt on a text gives the fallback, never a parsed
// number); a setter replaces whatever value and kind the key had.
//
// The file is opened on the first call, creating its folder; a file that cannot be opened or
// initialised raises std::runtime_error naming the path. Any later SQLite failure raises one
// too, naming the path and the key.
//
// Besides the game's settings the file keeps a small table of device values (the device
// identifier) that DeleteAll does not touch.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
public:
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(const std::string& key, int fallback = 0);
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float fallback = 0);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& fallback = "");
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Removes every game setting; device values stay.
    void DeleteAll();
    void Save() {}  // writes are already durable

    // The device value stored under `name`; when there is none, stores `valueIfAbsent` first.
    // Atomic across processes: two runs racing for the first value agree on one.
    std::string DeviceValue(const std::string& name, const std::string& valueIfAbsent);

    const std::string& path() const { return path_; }

private:
    class Statement;
    enum class Kind { Integer, Real, Text };
    struct Row;

    void OpenIfNeeded();
    void CreateFile();
    void Exec(const char* sql);
    [[noreturn]] void Fail(const std::string& what) const;
    std::optional<Row> Read(const std::string& key);
    void Write(const std::string& key, const Row& row);
    std::optional<std::string> ReadDeviceValue(const std::string& name);

    std::string path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> select_, upsert_, delete_, deleteAll_, deviceInsert_, deviceSelect_;
};

}  // namespace engine
