#pragma once
// Generated content versions for end-to-end update runs: files of awkward sizes (empty, one
// byte, a piece and one byte, several pieces), written with their "_list" into a server
// folder, and the check that an overlay holds exactly one version.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/crypto/Md5.h"
#include "update/karvo/ContentList.h"
#include "update/karvo/Util.h"

namespace testing_support {

using ContentVersion = std::map<std::string, std::string>;  // name -> bytes, list order = name order

// `count` files; `version` changes the bytes of most of them (every third file stays the same
// across versions), and each version drops one file and adds its own.
inline ContentVersion MakeVersion(int version, int count, int64_t largest) {
    ContentVersion files;
    const int64_t sizes[] = {0, 1, 65535, 65536, 65537, 2 * 65536 + 1};
    for (int i = 0; i < count; ++i) {
        const bool shared = i % 3 == 0;
        std::mt19937 rng(static_cast<unsigned>(shared ? i : i * 1000 + version));
        const int64_t size = i < 6 ? sizes[i] : static_cast<int64_t>(rng() % static_cast<uint32_t>(largest));
        std::string bytes(static_cast<size_t>(size), '\0');
        for (char& c : bytes) c = static_cast<char>(rng());
        files["file" + std::to_string(i) + ".bin"] = bytes;
    }
    files["only-in-v" + std::to_string(version)] = "version " + std::to_string(version);
    return files;
}

inline std::vector<Karvo::FileItem> ListOf(const ContentVersion& files) {
    std::vector<Karvo::FileItem> list;
    for (const auto& [name, bytes] : files)
        list.emplace_back(name, static_cast<int64_t>(bytes.size()),
                          Karvo::Util::HashToString(engine::crypto::Md5::Hash(std::string_view(bytes))));
    return list;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files and their "_list" in `folder` (a server folder or an overlay).
inline void WriteVersion(const std::filesystem::path& folder, const ContentVersion& files) {
    for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
    WriteBytes(folder / "_list", Karvo::ContentList::Format(ListOf(files)));
}

// Every file of `folder`, by name.
inline ContentVersion ReadFolder(const std::filesystem::path& folder) {
    ContentVersion files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
}

// Exactly the version's files and its "_list", byte for byte; names what differs.
inline ::testing::AssertionResult HoldsExactly(const std::filesystem::path& overlay, const ContentVersion& version) {
    ContentVersion expected = version;
    expected["_list"] = Karvo::ContentList::Format(ListOf(version));
    const ContentVersion actual = ReadFolder(overlay);
    for (const auto& [name, bytes] : expected) {
        auto it = actual.find(name);
        if (it == actual.end()) return ::testing::AssertionFailure() << name << " is missing from the overlay";
        if (it->second != bytes)
            return ::testing::AssertionFailure()
                   << name << " differs (" << it->second.size() << " bytes instead of " << bytes.size() << ")";
    }
    for (const auto& [name, bytes] : actual)
        if (!expected.contains(name)) return ::testing::AssertionFailure() << "the overlay also holds " << name;
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
