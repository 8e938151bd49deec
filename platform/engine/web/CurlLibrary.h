#pragma once
// The libcurl shared library, opened when the first network request goes out. The host links
// no libcurl: libcurl and the thirty libraries it needs (TLS, HTTP/2, IDN, LDAP, SSH, GSSAPI)
// are mapped only by a run that talks to a server, so a start-up that reads only local files
// and package entries (file://, jar:file://) does without them. CurlLibrary.cpp defines the
// curl functions the web backend calls, each forwarding to the library.
#include <string>

namespace engine::web {

class CurlLibrary {
public:
    // Opens the library; false when it is missing or too old (Error() then says why).
    static bool Load();
    // Why the library cannot be used: "" while it loads fine.
    static std::string Error();
    // The function `name` of the library; null when the library or the function is missing.
    static void* Symbol(const char* name);
};

}  // namespace engine::web
