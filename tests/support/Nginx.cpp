/*
 * Runs a private nginx on a loopback port for the lifetime of an object, either serving a folder
 * or acting as a caching proxy in front of another server. The constructor picks a free port,
 * writes a configuration into a temporary folder, starts the process and polls until the port
 * accepts connections. It tries another port if nginx exits early. Configuration, logs and cache
 * all live in that folder, and the destructor stops the process.
 */
#include "tests/support/Nginx.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kEchoModule = "/usr/lib/nginx/modules/ngx_http_echo_module.so";

bool CanConnect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

}  // namespace

int Nginx::FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("cannot make a socket to find a free port");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 lets the system choose. getsockname then reads the chosen number back into addr.
    addr.sin_port = 0;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("cannot bind a loopback socket to find a free port");
    }
    // The socket is closed so that nginx can bind the port, which leaves a short gap in which
    // another process may take it. The constructor's retries cover that.
    close(fd);
    return ntohs(addr.sin_port);
}

Nginx::Nginx(const std::string& root) : Nginx(NginxOptions{root, {}, {}, {}, {}}) {}

// The root stays empty here, which is why the constructor checks the folder only when no origin is
// set.
NginxOptions Nginx::CachingEdge(const std::string& origin) {
    NginxOptions o;
    o.cachingEdgeFor = origin;
    return o;
}

Nginx::Nginx(const NginxOptions& options) : options_(options) {
    if (options_.cachingEdgeFor.empty() && !std::filesystem::is_directory(options_.root))
        throw std::runtime_error("nginx root '" + options_.root + "' is not a folder");
    if (!std::filesystem::exists(kNginx)) throw std::runtime_error(std::string(kNginx) + " is not installed");
    // A port picked as free can be taken before nginx binds it; try a few.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (TryStart(FreePort())) return;
    throw std::runtime_error("nginx did not start; its log:\n" + errorLog());
}

Nginx::~Nginx() { Stop(); }

std::string Nginx::baseUrl() const {
    return std::string(options_.certificate.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_);
}

std::string Nginx::errorLog() const { return dir_.Read("error.log"); }
std::string Nginx::accessLog() const { return dir_.Read("access.log"); }

std::string Nginx::WriteConfig(int port) const {
    std::string d = dir_.str();
    std::string conf;
    // The echo module comes with libnginx-mod-http-echo; POST /echo needs it.
    if (std::filesystem::exists(kEchoModule)) conf += std::string("load_module ") + kEchoModule + ";\n";
    // In the foreground and without a master process, the spawned pid is the server itself. Stop
    // can therefore signal it directly, and waitpid notices when it exits.
    conf += "daemon off;\nmaster_process off;\nworker_processes 1;\n";
    conf += "pid " + d + "/nginx.pid;\nerror_log " + d + "/error.log warn;\n";
    conf += "events { worker_connections 1024; }\n";
    conf += "http {\n";
    // One line per request: the connection's serial number shows keep-alive reuse.
    conf += "  log_format corvane '$connection $connection_requests $request_method $request_uri $status';\n";
    conf += "  access_log " + d + "/access.log corvane;\n";
    // These folders are redirected because nginx's built-in locations may not be writable for the
    // user running the tests.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
        conf += std::string("  ") + kind + "_temp_path " + d + "/" + kind + ";\n";
    conf += "  default_type application/octet-stream;\n";
    conf += "  types { text/plain txt; text/html html; }\n";
    conf += "  keepalive_requests 1000000;\n  keepalive_timeout 60s;\n";
    // Keep request bodies in memory so $request_body holds them.
    conf += "  client_body_buffer_size 4m;\n  client_max_body_size 4m;\n";
    if (!options_.cachingEdgeFor.empty())
        conf += "  proxy_cache_path " + d +
                "/cache levels=1:2 keys_zone=edge:10m max_size=1g inactive=1d use_temp_path=off;\n";
    conf += "  server {\n";
    if (options_.certificate.empty()) {
        conf += "    listen 127.0.0.1:" + std::to_string(port) + ";\n";
    } else {
        conf += "    listen 127.0.0.1:" + std::to_string(port) + " ssl;\n";
        conf += "    ssl_certificate " + options_.certificate + ";\n";
        conf += "    ssl_certificate_key " + options_.key + ";\n";
    }
    // The edge configuration ends here, so root, serverConfig and the echo locations have no
    // effect in this mode.
    if (!options_.cachingEdgeFor.empty()) {
        conf += EdgeLocations();
        conf += "  }\n}\n";
        std::string path = dir_ / "nginx.conf";
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before nginx reads it.
        std::ofstream(path) << conf;
        return path;
    }
    conf += "    root " + options_.root + ";\n";
    // This text is inserted as it stands inside the server block, so it must consist of complete
    // directives.
    conf += options_.serverConfig;
    if (std::filesystem::exists(kEchoModule))
        conf +=
            "    location = /echo { echo_read_request_body; echo -n $request_body; }\n"
            "    location = /slow { echo_sleep 5; echo done; }\n";
    conf += "  }\n}\n";
    std::string path = dir_ / "nginx.conf";
    std::ofstream(path) << conf;
    return path;
}

// nginx prefers a matching regex location to the "/" prefix, so _list, _sums and _sums.sig are
// passed to the origin uncached. Everything else is fetched in 65536-byte slices: a request for
// bytes 70000-70009 makes the edge ask for 65536-131071. The slice range is part of the cache key,
// or different slices would overwrite each other. 206 must be cacheable because that is the usual
// answer to a range request.
std::string Nginx::EdgeLocations() const {
    const std::string pass = "      proxy_pass " + options_.cachingEdgeFor +
                             ";\n      proxy_http_version 1.1;\n      proxy_set_header Connection \"\";\n";
    return "    location ~ /(_list|_sums|_sums\\.sig)$ {\n" + pass + "    }\n" +
           "    location / {\n      slice 65536;\n      proxy_cache edge;\n"
           "      proxy_cache_key $uri$is_args$args$slice_range;\n"
           "      proxy_set_header Range $slice_range;\n      proxy_cache_valid 200 206 1d;\n" +
           pass + "      add_header X-Cache-Status $upstream_cache_status;\n    }\n";
}

// Returns false only when nginx exits by itself, which makes the constructor try another port. A
// failed spawn or a timeout throws and ends the attempts.
bool Nginx::TryStart(int port) {
    std::string conf = WriteConfig(port);
    std::string prefix = dir_.str() + "/";
    std::string errorLogPath = dir_ / "error.log";
    std::string outPath = dir_ / "stdout.log";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Output 2 is copied from 1, so this has to follow the action that opens 1.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> args = {kNginx, "-p", prefix, "-c", conf, "-e", errorLogPath};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change until the spawn is done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, kNginx, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error(std::string("cannot start ") + kNginx);

    // Bounded wait for the port to accept connections, or for nginx to give up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // The exit is tested before the connection, because another process holding the port would
        // accept a connection as well.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;  // exited: usually the port was taken meanwhile
        }
        if (CanConnect(port)) {
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The destructor does not run when the constructor throws, so the process has to be stopped
    // here.
    Stop();
    throw std::runtime_error("nginx did not accept connections on port " + std::to_string(port) +
                             " within 10 s; its log:\n" + errorLog());
}

void Nginx::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // waitpid gives 0 while the process still runs. After 5 seconds of polling SIGKILL follows,
    // and the blocking wait then reaps it.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This makes a second Stop return at once, so the destructor may follow an earlier call.
    pid_ = -1;
}

}  // namespace testing_support
