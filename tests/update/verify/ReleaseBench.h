#pragma once
// Real releases for end-to-end update runs with the real binary: a generated content source of
// 32 bundles (a few of them several 64 KiB pieces long), packed with `corvane pack` (signed
// with keys from `corvane keygen`, flat or versioned), and `corvane update` against a server.
// Every command's output goes to a log file under the bench's folder, so a test can check
// that no log holds private key material.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace testing_support {

struct CommandResult {
    int exit = -1;
    std::string output;  // stdout and stderr
};

class ReleaseBench {
public:
    static constexpr int kBundles = 32;

    ReleaseBench();

    const TempDir& dir() const { return dir_; }
    std::string Path(const std::string& relative) const { return dir_ / relative; }

    // Writes the content source `src/` for content version `version`; files 0 to changed-1 get
    // bytes of their own for this version (every second one also grows), the rest stay as in
    // every version.
    void WriteSource(const std::string& version, int changed);

    // `corvane keygen -o keys/NAME`; the public key's line.
    std::string Keygen(const std::string& name);
    // `corvane pack src -o OUT [extra...]`; the test fails when it does not exit 0.
    void Pack(const std::string& out, const std::vector<std::string>& extra = {});

    // A host settings file with the public keys (none: no verification) and quick retries.
    std::string Settings(const std::string& name, const std::vector<std::string>& publicKeys);

    // `corvane update --url URL --data-dir DATA [--package PKG] [--settings S] --give-up 1`.
    CommandResult Update(const std::string& url, const std::string& dataDir, const std::string& package,
                         const std::string& settings, const std::vector<std::string>& extra = {});

    // Every file below `root` with its bytes (folders as "<folder>").
    static std::map<std::string, std::string> Snapshot(const std::filesystem::path& root);

    // Lines of private key material found in any log or output file of the bench (empty: none).
    std::vector<std::string> PrivateKeyMaterialInLogs() const;

    CommandResult Run(const std::string& logName, std::vector<std::string> args);

    // Whether the device in `dataDir` whose package holds the release in `packageServer` now
    // holds exactly the release in `releaseServer`: every listed file, from the overlay where
    // it is there and from the package otherwise, byte for byte, and nothing else in the
    // overlay. Names the first file that differs.
    static ::testing::AssertionResult DeviceHolds(const std::filesystem::path& dataDir,
                                                  const std::filesystem::path& packageServer,
                                                  const std::filesystem::path& releaseServer);

private:
    TempDir dir_;
    int runs_ = 0;
};

}  // namespace testing_support
