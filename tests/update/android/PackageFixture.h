#pragma once
// Builds real package zips inside a temp folder, with the zip command line tool or with a
// Python script using its zipfile module (for entries the zip tool never writes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace update_tests {

class PackageBuilder {
public:
    // Files are written below the builder's own folder, then added by their relative paths.
    std::string Put(const std::string& relative, const std::string& content) {
        dir_.Write("tree/" + relative, content);
        return relative;
    }
    // Runs zip in the tree folder: `options` such as "-0" (stored) or "-9" (deflated).
    void Zip(const std::string& options, const std::vector<std::string>& paths,
             const std::string& zipName = "pkg.zip") {
        std::string command = "cd '" + dir_ / "tree" + "' && zip -q " + options + " '" + dir_ / zipName + "'";
        for (const auto& p : paths) command += " '" + p + "'";
        Shell(command);
    }
    // Sets the archive comment (bytes given as printf escapes).
    void Comment(const std::string& printfText, const std::string& zipName = "pkg.zip") {
        Shell("printf '" + printfText + "' | zip -q -z '" + dir_ / zipName + "'");
    }
    // Runs a Python 3 script in the builder's folder; `ZIP` in the script is the archive's path.
    void Python(const std::string& script, const std::string& zipName = "pkg.zip") {
        std::string path = dir_.Write("make.py", "ZIP = r'" + dir_ / zipName + "'\n" + script);
        Shell("python3 '" + path + "'");
    }
    std::string Path(const std::string& zipName = "pkg.zip") const { return dir_ / zipName; }
    const testing_support::TempDir& dir() const { return dir_; }

    static void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

private:
    testing_support::TempDir dir_;
};

}  // namespace update_tests
