#pragma once
// Where a pack run writes: a temporary folder beside OUT ("OUT/../.NAME.pack-XXXXXX") that holds
// the content server folder and the package while they are built, moved into place only when
// every step succeeded. Until Commit, OUT is untouched, so a failed run leaves the published
// folder as it was; the temporary folder is removed on every way out.
//
//   PackOutput out("dist");
//   ... write out.server() / "...", out.package() ...
//   out.Commit("server");                 // or "server/1.0.3" for a versioned folder
//
// Commit swaps the new server folder with the old one in a single rename (Linux's
// RENAME_EXCHANGE), so a server publishing it never sees it missing or half-written; the
// package replaces the old one by a rename too.
#include <filesystem>
#include <string>

namespace corvane::pack {

class PackOutput {
public:
    // Throws std::runtime_error naming the folder when the temporary folder cannot be made.
    explicit PackOutput(const std::filesystem::path& output);
    ~PackOutput();
    PackOutput(const PackOutput&) = delete;
    PackOutput& operator=(const PackOutput&) = delete;

    const std::filesystem::path& output() const { return output_; }
    // The content server folder and the package, inside the temporary folder.
    std::filesystem::path server() const { return staging_ / "server"; }
    std::filesystem::path package() const { return staging_ / "game.apk"; }

    // Moves the server folder to OUT/`serverPath` and the package to OUT/game.apk. Throws
    // std::runtime_error naming the path that could not be moved.
    void Commit(const std::string& serverPath);

private:
    std::filesystem::path output_;
    std::filesystem::path staging_;
};

}  // namespace corvane::pack
