/*
 * Generates an Ed25519 key pair and stores it as two new files. RunKeygen makes the parent folder,
 * encodes the public key and calls WriteNewFile for each half, public one first. Failures are
 * thrown and end in one handler, which prints the reason and returns the failure code.
 */
#include "tools/KeygenCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Ed25519.h"
#include "tools/Cli.h"

namespace corvane::tools {

namespace {

// Creates `path` (never replacing a file) with `mode` and writes `text` in full.
void WriteNewFile(const std::string& path, const std::string& text, mode_t mode) {
    // O_EXCL makes the existence check and the creation one step, so a file that appears in
    // between is not overwritten. The mode applies from creation, so the private key's file starts
    // out at 0600 instead of being narrowed later.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        throw std::runtime_error(path + ": cannot create it: " + std::strerror(errno) +
                                 (errno == EEXIST ? " (keygen never replaces a key; choose another name)" : ""));
    size_t written = 0;
    // One write may take only part of the text, so the loop goes on from what was written; a call
    // broken off by a signal is repeated.
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, because close and unlink may change errno before the message is built.
            int error = errno;
            ::close(fd);
            ::unlink(path.c_str());
            throw std::runtime_error(path + ": cannot write it: " + std::strerror(error));
        }
        written += size_t(n);
    }
    // Some write errors show up only when the data is flushed or the file is closed, so success is
    // reported after both.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        throw std::runtime_error(path + ": cannot write it: " + std::strerror(errno));
}

}  // namespace

void AddKeygenCommand(CLI::App& app, KeygenOptions& options) {
    auto* keygen = app.add_subcommand("keygen",
                                      "Make the content signing key pair: NAME (private key, PEM) and NAME.pub "
                                      "(public key for the host setting update.publicKey)");
    keygen->add_option("-o,--output", options.output, "the private key's file; the public key goes to NAME.pub")
        ->required();
}

int RunKeygen(const KeygenOptions& options) {
    const std::string publicPath = options.output + ".pub";
    try {
        const std::filesystem::path folder = std::filesystem::path(options.output).parent_path();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) throw std::runtime_error(folder.string() + ": cannot make the folder: " + ec.message());
        auto pair = engine::crypto::Ed25519::Generate();
        const std::string publicLine = engine::crypto::Base64::Encode(pair.publicKey) + "\n";
        // The public file first: when it cannot be made, no private key is left behind.
        WriteNewFile(publicPath, publicLine, 0644);
        // A public key without its private half is of no use, and its file would block the next
        // try under the same name, so it is removed.
        try {
            WriteNewFile(options.output, pair.privatePem, 0600);
        } catch (...) {
            ::unlink(publicPath.c_str());
            throw;
        }
        std::fill(pair.privatePem.begin(), pair.privatePem.end(), '\0');
        std::cout << "private key: " << options.output
                  << " (keep it secret: not in the content source, the package or a log)\n"
                  << "public key:  " << publicPath << " = " << publicLine
                  << "put the public key in the host settings as \"update.publicKey\"" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "corvane keygen: " << e.what() << std::endl;
        return kFailure;
    }
}

}  // namespace corvane::tools
