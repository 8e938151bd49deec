#pragma once
// An update manager on an engine with a manual clock, over the host's real storage in a
// temporary folder (the package is a player folder) and a scripted transport. Content is put
// in three places: the server, the package and the overlay, each with its "_list".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/Md5.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/File.h"
#include "tests/support/TempDir.h"
#include "tests/update/download/ScriptedHttp.h"
#include "update/download/UpdateManager.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"
#include "update/sdk/MyFileSystem.h"

namespace testing_support {

inline std::string Md5Hex(const std::string& bytes) {
    return Karvo::Util::HashToString(engine::crypto::Md5::Hash(std::string_view(bytes)));
}

// `size` bytes that differ from file to file (and from piece to piece).
inline std::string Bytes(int64_t size, char seed = 'a') {
    std::string s(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(seed + (i * 7 + i / 65536) % 23);
    return s;
}

struct Content {
    std::string name;
    std::string bytes;
};

// The host's storage, noting for each flush of the overlay whether its apply flag was still
// there and what its list said.
class FlushRecordingFileSystem : public KarvoSDK::MyFileSystem {
public:
    struct OverlayFlush {
        bool flagPresent;
        std::string list;
    };
    using MyFileSystem::MyFileSystem;
    void Flush(KarvoSDK::Location location) override {
        MyFileSystem::Flush(location);
        if (location != KarvoSDK::Location::Download) return;
        const std::string list = GetPath(location, "_list");
        overlayFlushes.push_back(
            {Exists(location, ".apply"), engine::io::File::Exists(list) ? engine::io::File::ReadAllText(list) : ""});
    }
    std::vector<OverlayFlush> overlayFlushes;
};

class UpdateTest : public ::testing::Test, public KarvoSDK::EventListener {
public:
    static constexpr const char* kBase = "http://content.test/v2";

    UpdateTest() {
        clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions o;
        o.clock = clock;
        o.profile.platform = engine::RuntimePlatform::LinuxPlayer;
        o.profile.packagePath = dir / "pkg";
        o.profile.persistentDataPath = dir / "data";
        eng = std::make_unique<engine::Engine>(o);
        eng->log().messageReceived.AddListener(
            [this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) errors.push_back(text);
            });
        http = std::make_shared<ScriptedHttp>();
        MakeManager();
    }
    ~UpdateTest() override {
        manager.reset();
        holder.reset();
        eng.reset();
    }

    // A fresh engine-side manager over the same folders, as after a restart of the application.
    void MakeManager() {
        fs = std::make_shared<FlushRecordingFileSystem>(eng->application(), eng->log());
        holder = engine::SceneObject::Create("Updater");
        manager = KarvoSDK::UpdateManager::Create(*holder, fs, http, this);
        // Repeats at once unless a test is about the waits between them.
        manager->SetRetryDelays(0, 0);
    }
    // Drops the manager and its routines mid-phase, as a killed application would.
    void Kill() {
        engine::Object::Destroy(holder);
        eng->Step();
        manager.reset();
        holder.reset();
        http->calls.clear();
        events.clear();
    }

    void OnEvent(KarvoSDK::EventId id) override {
        events.push_back(KarvoSDK::EventIdName(id));
        eventFrames.push_back(eng->routines().frameSerial());
        if (onEvent) onEvent(id);
    }

    // Runs frames until no phase runs; false when `limit` frames were not enough.
    bool RunToEnd(int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            if (!manager->isRunning()) return true;
            Frame();
        }
        return !manager->isRunning();
    }
    void Frame() {
        clock->Advance(1.0 / 60);
        eng->Step();
    }

    static std::vector<Karvo::FileItem> ListOf(const std::vector<Content>& files) {
        std::vector<Karvo::FileItem> list;
        for (const Content& c : files) list.emplace_back(c.name, static_cast<int64_t>(c.bytes.size()), Md5Hex(c.bytes));
        return list;
    }
    void Serve(const std::vector<Content>& files, const std::string& base = kBase) {
        for (const Content& c : files) http->files[base + "/" + c.name] = c.bytes;
        http->files[base + "/_list"] = Karvo::ContentList::Format(ListOf(files));
    }
    std::string PackagePath(const std::string& name) const { return dir / ("pkg/StreamingAssets/bundles/" + name); }
    std::string OverlayPath(const std::string& name) const { return dir / ("data/download/" + name); }
    std::string StagingPath(const std::string& name) const { return dir / ("data/update/" + name); }
    void Package(const std::vector<Content>& files) {
        for (const Content& c : files) dir.Write("pkg/StreamingAssets/bundles/" + c.name, c.bytes);
        dir.Write("pkg/StreamingAssets/bundles/_list", Karvo::ContentList::Format(ListOf(files)));
    }
    // Files in the overlay, and the list it claims (by default: the files themselves).
    void Overlay(const std::vector<Content>& files, std::optional<std::vector<Content>> claimed = std::nullopt) {
        for (const Content& c : files) dir.Write("data/download/" + c.name, c.bytes);
        dir.Write("data/download/_list", Karvo::ContentList::Format(ListOf(claimed ? *claimed : files)));
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    std::string Read(const std::string& path) const {
        return dir.Read(std::filesystem::relative(path, dir.path()).string());
    }
    // The overlay's files by name, "_list" included.
    std::map<std::string, std::string> OverlayFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir / "data/download"))
            files[e.path().filename().string()] = Read(e.path().string());
        return files;
    }
    std::map<std::string, std::string> Expected(const std::vector<Content>& files) const {
        std::map<std::string, std::string> expected;
        for (const Content& c : files) expected[c.name] = c.bytes;
        expected["_list"] = Karvo::ContentList::Format(ListOf(files));
        return expected;
    }

    TempDir dir;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<ScriptedHttp> http;
    std::shared_ptr<FlushRecordingFileSystem> fs;
    std::shared_ptr<engine::SceneObject> holder;
    std::shared_ptr<KarvoSDK::UpdateManager> manager;
    std::vector<std::string> events;
    std::vector<int64_t> eventFrames;
    std::vector<std::string> errors;
    std::function<void(KarvoSDK::EventId)> onEvent;
};

}  // namespace testing_support
