/*
 * Runs three openssl commands in a fixed order: a self-signed CA, then a server key with its
 * signing request, then the CA's signature on that request. Each later step reads files the
 * earlier ones left in the folder, so the first failure ends the sequence.
 */
#include "tests/support/TestCertificates.h"

#include <cstdlib>

namespace testing_support {

bool MakeCaAndServer(const TempDir& dir, const std::string& name) {
    const std::string d = dir.str() + "/" + name;
    // With -nodes the keys are stored unencrypted, so openssl never stops to ask for a passphrase.
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The signing command reads this file; clients match an address against subjectAltName, so the
    // IP entry is needed for 127.0.0.1.
    dir.Write(name + ".ext", "subjectAltName=IP:127.0.0.1\n");
    for (const std::string& command :
         {"openssl req -x509 " + ec + " -days 2 -subj '/CN=" + name + " test CA' -keyout " + d + "-ca.key -out " + d +
              "-ca.pem",
          "openssl req " + ec + " -subj /CN=127.0.0.1 -keyout " + d + ".key -out " + d + ".csr",
          "openssl x509 -req -in " + d + ".csr -CA " + d + "-ca.pem -CAkey " + d +
              "-ca.key -CAcreateserial -days 2 -extfile " + d + ".ext -out " + d + ".pem"})
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return false;
    return true;
}

}  // namespace testing_support
