// update_loop: the same-protocol peer of `corvane update`'s transfer, for bench/update_ratio.sh.
//
// A plain libcurl-multi loop that stages a list of files from a content server the way the
// host's download phase does, and nothing more: files strictly in list order, each cut into
// 64 KiB ranged GETs, at most --concurrency requests in flight (all of the current file's), each
// answer written with pwrite at its offset into NAME.update once it is complete, a fixed set of
// easy handles reused from request to request over kept-alive connections. It does not fetch
// the list, plan or apply; it checks only what a loop must to be a fair peer: status 206 and
// exactly the bytes asked for. With --md5 it also checks each file against the list's MD5 as
// a plain client would, on its one thread: pieces are hashed in file order as they are written
// (one that arrives early waits in memory for its turn).
//
// This is a benchmark peer, not project code: it is the one program outside platform/ that
// uses libcurl and OpenSSL directly, on purpose, so that it shows what the protocol itself costs.
//
//   update_loop --url BASE --list FILE --out DIR [--concurrency N] [--md5]
//
// FILE holds one file per line as "name/size" or a content list's "name/size/md5" lines (the
// MD5 is needed with --md5). Exit status: 0 when every file is staged, 1 when a request, a
// write or a hash check failed (the message names it), 2 for a usage error.
#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int64_t kPiece = 65536;

struct Entry {
    std::string name;
    int64_t size = 0;
    std::string md5;  // lowercase hex, or empty
};

// A file's MD5 taken from its pieces in file order.
class InOrderMd5 {
public:
    InOrderMd5() : ctx_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr); }
    ~InOrderMd5() { EVP_MD_CTX_free(ctx_); }
    void Add(int64_t offset, const std::vector<char>& bytes) {
        if (offset != hashed_) {
            early_.emplace(offset, bytes);
            return;
        }
        Hash(bytes);
        for (auto it = early_.begin(); it != early_.end() && it->first == hashed_; it = early_.erase(it))
            Hash(it->second);
    }
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(ctx_, digest, &n);
        static const char* digits = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < n; ++i) {
            hex += digits[digest[i] >> 4];
            hex += digits[digest[i] & 15];
        }
        return hex;
    }

private:
    void Hash(const std::vector<char>& bytes) {
        EVP_DigestUpdate(ctx_, bytes.data(), bytes.size());
        hashed_ += static_cast<int64_t>(bytes.size());
    }
    EVP_MD_CTX* ctx_;
    int64_t hashed_ = 0;
    std::map<int64_t, std::vector<char>> early_;
};

struct Slot {
    CURL* easy = nullptr;
    std::vector<char> body;
    int64_t offset = 0;
    int64_t length = 0;
    bool busy = false;
};

[[noreturn]] void Fail(const std::string& text, int status = 1) {
    std::fprintf(stderr, "update_loop: %s\n", text.c_str());
    std::exit(status);
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* slot = static_cast<Slot*>(user);
    const size_t n = size * count;
    // More than was asked for ends the transfer (curl reports a write error).
    if (static_cast<int64_t>(slot->body.size() + n) > slot->length) return 0;
    slot->body.insert(slot->body.end(), data, data + n);
    return n;
}

std::vector<Entry> ReadList(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read the list file \"" + path + "\"", 2);
    std::vector<Entry> list;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const size_t slash = line.find('/');
        if (slash == std::string::npos || slash == 0) Fail("the list line \"" + line + "\" is not name/size", 2);
        char* end = nullptr;
        const long long size = std::strtoll(line.c_str() + slash + 1, &end, 10);
        if (end == line.c_str() + slash + 1 || size < 0 || (*end != '\0' && *end != '/'))
            Fail("the list line \"" + line + "\" has no size", 2);
        std::string md5 = *end == '/' ? std::string(end + 1) : std::string();
        md5 = md5.substr(0, md5.find('/'));
        list.push_back({line.substr(0, slash), size, md5});
    }
    return list;
}

void Start(CURLM* multi, Slot& slot, const std::string& url, int64_t offset, int64_t length) {
    slot.offset = offset;
    slot.length = length;
    slot.body.clear();
    slot.busy = true;
    const std::string range = std::to_string(offset) + "-" + std::to_string(offset + length - 1);
    curl_easy_setopt(slot.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(slot.easy, CURLOPT_RANGE, range.c_str());
    if (curl_multi_add_handle(multi, slot.easy) != CURLM_OK) Fail("cannot start a request for " + url);
}

}  // namespace

int main(int argc, char** argv) {
    std::string base, listPath, outDir;
    int concurrency = 4;
    bool md5 = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--md5") {
            md5 = true;
            continue;
        }
        if (i + 1 >= argc) Fail("the option " + arg + " needs a value", 2);
        if (arg == "--url")
            base = argv[++i];
        else if (arg == "--list")
            listPath = argv[++i];
        else if (arg == "--out")
            outDir = argv[++i];
        else if (arg == "--concurrency")
            concurrency = std::atoi(argv[++i]);
        else
            Fail("unknown option " + arg + " (use --url BASE --list FILE --out DIR [--concurrency N] [--md5])", 2);
    }
    if (base.empty() || listPath.empty() || outDir.empty() || concurrency < 1 || concurrency > 64)
        Fail("use --url BASE --list FILE --out DIR [--concurrency 1..64] [--md5]", 2);
    if (base.back() == '/') base.pop_back();
    const std::vector<Entry> list = ReadList(listPath);
    if (md5)
        for (const Entry& entry : list)
            if (entry.md5.empty()) Fail("the list names no MD5 for " + entry.name + " (needed with --md5)", 2);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    std::vector<Slot> slots(static_cast<size_t>(concurrency));
    for (Slot& slot : slots) {
        slot.easy = curl_easy_init();
        slot.body.reserve(kPiece);
        curl_easy_setopt(slot.easy, CURLOPT_PRIVATE, &slot);
        curl_easy_setopt(slot.easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(slot.easy, CURLOPT_WRITEDATA, &slot);
        curl_easy_setopt(slot.easy, CURLOPT_NOSIGNAL, 1L);
    }

    for (const Entry& entry : list) {
        const std::string path = outDir + "/" + entry.name + ".update";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) Fail("cannot create " + path + ": " + std::strerror(errno));
        const std::string url = base + "/" + entry.name;
        const int64_t pieces = (entry.size + kPiece - 1) / kPiece;
        int64_t requested = 0, written = 0;
        InOrderMd5 hash;
        while (written < pieces) {
            for (Slot& slot : slots) {
                if (slot.busy || requested == pieces) continue;
                const int64_t offset = requested * kPiece;
                Start(multi, slot, url, offset, std::min(kPiece, entry.size - offset));
                ++requested;
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Slot* slot = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &slot);
                const CURLcode code = msg->data.result;
                long status = 0;
                curl_easy_getinfo(slot->easy, CURLINFO_RESPONSE_CODE, &status);
                curl_multi_remove_handle(multi, slot->easy);
                slot->busy = false;
                if (code != CURLE_OK) Fail(url + ": " + curl_easy_strerror(code));
                if (status != 206 || static_cast<int64_t>(slot->body.size()) != slot->length)
                    Fail(url + " bytes " + std::to_string(slot->offset) + ": status " + std::to_string(status) + ", " +
                         std::to_string(slot->body.size()) + " bytes of " + std::to_string(slot->length));
                if (::pwrite(fd, slot->body.data(), slot->body.size(), slot->offset) !=
                    static_cast<ssize_t>(slot->body.size()))
                    Fail("cannot write " + path + ": " + std::strerror(errno));
                if (md5) hash.Add(slot->offset, slot->body);
                ++written;
            }
            // Sleep until a socket needs curl, unless a freed slot can take the next piece now.
            const bool canStart = requested < pieces && running < concurrency;
            if (written < pieces && !canStart) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        ::close(fd);
        if (md5 && hash.Hex() != entry.md5) Fail(entry.name + " does not match the list's MD5");
    }

    for (Slot& slot : slots) curl_easy_cleanup(slot.easy);
    curl_multi_cleanup(multi);
    curl_global_cleanup();
    return 0;
}
