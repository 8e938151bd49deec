#pragma once
// `corvane keygen -o NAME`: makes the content publisher's signing key pair. NAME gets the
// private key (PEM, readable by its owner only), NAME.pub the public key as one Base64 line,
// the value a device's `update.publicKey` takes. Existing files are never overwritten. The
// private key is printed nowhere; keep it out of the content source, the package and any log.
#include <string>

namespace CLI {
class App;
}

namespace corvane::tools {

struct KeygenOptions {
    std::string output;
};

void AddKeygenCommand(CLI::App& app, KeygenOptions& options);
// Exit code: 0 written, 1 the files could not be written (the message names them).
int RunKeygen(const KeygenOptions& options);

}  // namespace corvane::tools
