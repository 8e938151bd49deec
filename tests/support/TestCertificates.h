#pragma once
// Certificates made at test time with the `openssl` command: a CA of its own and a server
// certificate for 127.0.0.1 signed by it, for https servers on loopback.
#include <string>

#include "tests/support/TempDir.h"

namespace testing_support {

// Writes NAME-ca.pem (the CA to trust), NAME.pem and NAME.key (the server's) into `dir`.
// Returns false when openssl failed.
bool MakeCaAndServer(const TempDir& dir, const std::string& name);

}  // namespace testing_support
