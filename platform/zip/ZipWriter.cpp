/*
 * Builds a zip archive through libzip: AddBytes and AddFile queue entries, and Close writes them
 * out. Both add calls attach a libzip source and then share Finish, which sets compression, the
 * fixed time and the encryption. Since libzip reads the sources only at Close, the bytes given to
 * AddBytes are held in buffers_ until then.
 */
#include "platform/zip/ZipWriter.h"

#include <zip.h>

namespace engine::zip {

namespace {
constexpr time_t kFixedTime = 1577836800;  // 2020-01-01 00:00:00 UTC
}

ZipWriter::ZipWriter(std::string path) : path_(std::move(path)) {
    int error = 0;
    archive_ = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive_) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw ZipError("cannot create the archive " + path_ + ": " + why);
    }
}

ZipWriter::~ZipWriter() {
    // This runs before the members are destroyed, so the archive is gone before the buffers its
    // sources point into.
    if (archive_) zip_discard(archive_);
}

// Receives the result of zip_file_add, where a negative index means failure, so both add calls
// report that error in one place.
void ZipWriter::Finish(int64_t index, const std::string& name, Method method) {
    if (index < 0) throw ZipError("archive " + path_ + ": cannot add " + name + ": " + zip_strerror(archive_));
    const auto i = zip_uint64_t(index);
    // Level 9 is the strongest deflate setting. The password is the one in force now, so a later
    // SetPassword does not change this entry.
    if (zip_set_file_compression(archive_, i, method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_mtime(archive_, i, kFixedTime, 0) != 0 ||
        (password_ && zip_file_set_encryption(archive_, i, ZIP_EM_AES_256, password_->c_str()) != 0))
        throw ZipError("archive " + path_ + ": cannot set up " + name + ": " + zip_strerror(archive_));
}

void ZipWriter::AddBytes(const std::string& name, std::span<const uint8_t> bytes, Method method) {
    // libzip gets a pointer and not a copy (the last argument 0 leaves ownership here). A deque
    // does not move its elements when it grows at the end, so earlier pointers stay good.
    buffers_.emplace_back(bytes.begin(), bytes.end());
    auto& b = buffers_.back();
    zip_source_t* src = zip_source_buffer(archive_, b.data(), b.size(), 0);
    if (!src) throw ZipError("archive " + path_ + ": cannot add " + name + ": " + zip_strerror(archive_));
    const int64_t index = zip_file_add(archive_, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // zip_file_add takes over the source only on success; after a failure it must be freed here,
    // before Finish throws. An existing entry of the same name is replaced.
    if (index < 0) zip_source_free(src);
    Finish(index, name, method);
}

void ZipWriter::AddFile(const std::string& name, const std::string& file, Method method) {
    // Start 0 and length -1 select the whole file.
    zip_source_t* src = zip_source_file(archive_, file.c_str(), 0, -1);
    if (!src) throw ZipError("archive " + path_ + ": cannot read " + file + ": " + zip_strerror(archive_));
    const int64_t index = zip_file_add(archive_, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) zip_source_free(src);
    Finish(index, name, method);
}

void ZipWriter::Close() {
    // A second Close does nothing.
    if (!archive_) return;
    if (zip_close(archive_) != 0) {
        std::string why = zip_strerror(archive_);
        // A failed zip_close leaves the archive open, so it is discarded after its message is
        // copied, and the null handle keeps the destructor from discarding it again.
        zip_discard(archive_);
        archive_ = nullptr;
        throw ZipError("cannot write the archive " + path_ + ": " + why);
    }
    archive_ = nullptr;
    buffers_.clear();
}

}  // namespace engine::zip
