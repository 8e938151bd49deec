/*
 * Opens a zip archive through libzip, from a whole file or from a byte window inside one, and
 * indexes its entries once during construction. Lookups by name go through byName_ to a position
 * in entries_, and that position is also libzip's entry index, so the two must stay in step. Read
 * and ReadText end in ReadAt, which drains the stream that Open returns. The reader owns the
 * libzip handle and discards it on Close, on destruction or when it is assigned over.
 */
#include "platform/zip/ZipReader.h"

#include <zip.h>

#include <utility>

namespace engine::zip {

namespace {

// When zip_open fails there is no archive to ask for a message, only a code. The text belongs to
// the temporary error object, so it is copied before zip_error_fini releases it.
std::string LibzipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

ZipMethod MethodOf(uint16_t method) {
    switch (method) {
        case ZIP_CM_STORE:
            return ZipMethod::Stored;
        case ZIP_CM_DEFLATE:
            return ZipMethod::Deflated;
        default:
            return ZipMethod::Other;
    }
}

}  // namespace

// The entries are read before the constructor returns, so a constructed reader has its full index.
ZipReader::ZipReader(std::string path, std::optional<std::string> password)
    : path_(std::move(path)), password_(std::move(password)) {
    int code = 0;
    archive_ = zip_open(path_.c_str(), ZIP_RDONLY, &code);
    if (archive_ == nullptr) throw ZipError("cannot open zip archive '" + path_ + "': " + LibzipErrorText(code));
    ReadEntries();
}

// Takes ownership of an archive that is already open; InWindow uses it after its own open
// succeeded.
ZipReader::ZipReader(std::string name, std::optional<std::string> password, struct zip* archive)
    : path_(std::move(name)), password_(std::move(password)), archive_(archive) {
    ReadEntries();
}

ZipReader ZipReader::InWindow(const std::string& path, uint64_t start, uint64_t length, std::string name,
                              std::optional<std::string> password) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), start, static_cast<zip_int64_t>(length), &error);
    // Once the open succeeds the archive owns the source and frees it with itself, so only the
    // failure branch below releases it.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr) {
        if (source) zip_source_free(source);  // still ours when the open failed
        std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError("cannot open zip archive '" + name + "': " + why);
    }
    zip_error_fini(&error);
    return ZipReader(std::move(name), std::move(password), archive);
}

void ZipReader::ReadEntries() {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    entries_.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            std::string why = zip_strerror(archive_);
            // An exception leaving the constructor means the destructor does not run, so the
            // handle is closed here. The message was copied first because it belongs to the
            // archive.
            Close();
            throw ZipError("cannot read entry #" + std::to_string(i) + " of zip archive '" + path_ + "': " + why);
        }
        ZipEntry e;
        // libzip marks in st.valid which fields it filled in. A field without its bit gets a
        // neutral value: an empty name, 0, Other or not encrypted.
        e.name = (st.valid & ZIP_STAT_NAME) ? st.name : "";
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        e.method = (st.valid & ZIP_STAT_COMP_METHOD) ? MethodOf(st.comp_method) : ZipMethod::Other;
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
        // This must come before the push_back: entries_.size() is then the index the new entry
        // will get, and e.name has not been moved away yet. emplace keeps the first of duplicate
        // names, so with "a" at 0 and 3, Find("a") gives entry 0, while entries() lists both.
        byName_.emplace(e.name, entries_.size());
        entries_.push_back(std::move(e));
    }
}

ZipReader::~ZipReader() { Close(); }

// The source is left with a null handle, so its destructor does not discard the archive that now
// belongs here.
ZipReader::ZipReader(ZipReader&& other) noexcept
    : path_(std::move(other.path_)),
      password_(std::move(other.password_)),
      archive_(std::exchange(other.archive_, nullptr)),
      entries_(std::move(other.entries_)),
      byName_(std::move(other.byName_)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
    if (this != &other) {
        // The archive held so far is released before its handle is overwritten, or it would leak.
        Close();
        path_ = std::move(other.path_);
        password_ = std::move(other.password_);
        archive_ = std::exchange(other.archive_, nullptr);
        entries_ = std::move(other.entries_);
        byName_ = std::move(other.byName_);
    }
    return *this;
}

void ZipReader::Close() {
    if (archive_ != nullptr) zip_discard(archive_);  // read-only: nothing to write back
    archive_ = nullptr;
}

// The pointer leads into entries_, so it is good only until the reader is destroyed or assigned
// to.
const ZipEntry* ZipReader::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::string ZipReader::Describe(std::string_view entry) const {
    return "entry '" + std::string(entry) + "' of zip archive '" + path_ + "'";
}

ZipEntryStream ZipReader::Open(size_t index) const {
    if (index >= entries_.size()) throw ZipError("zip archive '" + path_ + "' has no entry #" + std::to_string(index));
    const ZipEntry& entry = entries_[index];
    // This check also guards the dereference of password_ in the encrypted open below.
    if (entry.encrypted && !password_) throw ZipError(Describe(entry.name) + " is encrypted and no password was given");
    const auto i = static_cast<zip_uint64_t>(index);
    zip_file_t* file = entry.encrypted ? zip_fopen_index_encrypted(archive_, i, 0, password_->c_str())
                                       : zip_fopen_index(archive_, i, 0);
    if (file == nullptr) {
        zip_error_t* err = zip_get_error(archive_);
        const int code = zip_error_code_zip(err);
        // The code and the text are taken before zip_error_clear, which resets the error they come
        // from. Clearing keeps this failure from lingering on the archive, which stays usable for
        // other entries.
        const std::string why = zip_error_strerror(err);
        zip_error_clear(archive_);
        if (code == ZIP_ER_WRONGPASSWD) throw ZipError("wrong password for " + Describe(entry.name));
        throw ZipError("cannot open " + Describe(entry.name) + ": " + why);
    }
    return ZipEntryStream(file, Describe(entry.name), entry.size, entry.encrypted);
}

std::vector<uint8_t> ZipReader::ReadAt(size_t index) const {
    ZipEntryStream stream = Open(index);
    std::vector<uint8_t> bytes(entries_[index].size);
    size_t got = 0;
    uint8_t spare;
    for (;;) {
        // The stream refuses an empty buffer, and only a Read that returns 0 confirms that the
        // checks at the end passed. Once the vector is full, one spare byte is offered instead.
        // For a 5-byte entry read in one go, got is 5, the second Read gets the spare byte and
        // returns 0, and the loop ends. An empty entry starts with the spare byte.
        std::span<uint8_t> into = got < bytes.size() ? std::span<uint8_t>(bytes).subspan(got) : std::span(&spare, 1);
        const size_t n = stream.Read(into);
        if (n == 0) break;
        got += n;
    }
    return bytes;
}

std::vector<uint8_t> ZipReader::Read(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) throw ZipError(Describe(name) + " does not exist");
    return ReadAt(it->second);
}

// The bytes are copied unchanged: no decoding and no line-end conversion.
std::string ZipReader::ReadText(std::string_view name) const {
    auto bytes = Read(name);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine::zip
