#include "tools/pack/PackOutput.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace corvane::pack {

namespace fs = std::filesystem;

namespace {

std::runtime_error MoveError(const fs::path& from, const fs::path& to, int error) {
    return std::runtime_error("cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(error) +
                              " (the output folder keeps its earlier content)");
}

// Puts `from` at `to`: swapped in one step with what is there already (which then lies at
// `from`; true), or renamed when nothing is there (false).
bool ExchangeOrRename(const fs::path& from, const fs::path& to) {
    if (fs::exists(fs::symlink_status(to))) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return true;
        throw MoveError(from, to, errno);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) throw MoveError(from, to, errno);
    return false;
}

}  // namespace

PackOutput::PackOutput(const fs::path& output) : output_(fs::absolute(output).lexically_normal()) {
    if (!output_.has_filename()) output_ = output_.parent_path();  // "dist/" names "dist"
    const fs::path parent = output_.parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    std::string pattern = (parent / ("." + output_.filename().string() + ".pack-XXXXXX")).string();
    if (ec || !::mkdtemp(pattern.data()))
        throw std::runtime_error(parent.string() + ": cannot make the temporary output folder there (" +
                                 (ec ? ec.message() : std::string(std::strerror(errno))) +
                                 "); check that the folder is writable");
    staging_ = pattern;
    fs::create_directory(server());
}

PackOutput::~PackOutput() {
    std::error_code ec;
    fs::remove_all(staging_, ec);
}

void PackOutput::Commit(const std::string& serverPath) {
    const fs::path target = output_ / serverPath;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) throw std::runtime_error(target.parent_path().string() + ": cannot make the folder: " + ec.message());
    if (fs::exists(target) && !fs::is_directory(target))
        throw std::runtime_error(target.string() + ": is not a folder; move it away and pack again");
    const bool exchanged = ExchangeOrRename(server(), target);
    // The package replaces the old one in one rename as well. When it cannot, the server folder
    // goes back, so OUT holds one run's output and not the new folder beside the old package.
    const fs::path package = output_ / "game.apk";
    if (::rename(this->package().c_str(), package.c_str()) == 0) return;
    const int error = errno;
    const bool undone = exchanged
                            ? ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, server().c_str(), RENAME_EXCHANGE) == 0
                            : ::rename(target.c_str(), server().c_str()) == 0;
    if (undone) throw MoveError(this->package(), package, error);
    throw std::runtime_error("cannot move " + this->package().string() + " to " + package.string() + ": " +
                             std::strerror(error) + ", and the new server folder " + target.string() +
                             " cannot be moved back (" + std::strerror(errno) +
                             "): it does not match the package beside it; pack again");
}

}  // namespace corvane::pack
