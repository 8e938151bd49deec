/*
 * Opens, writes, signs and verifies files through whichever FileSystem it is given, keeping no
 * state of its own. Signing and verifying share one path: OpenRead, then HashStream, then either a
 * raw digest written beside the file or a comparison. Data must be written and closed before it is
 * signed, since the digest is taken by reading the file back. The verifying methods turn
 * exceptions into false, while the others let them through.
 */
#include "update/sdk/Utility.h"

#include <span>
#include <vector>

#include "update/karvo/Util.h"

namespace KarvoSDK {

using engine::io::FileAccess;
using engine::io::FileMode;

namespace {
// Large reads go straight past a file stream's own buffer.
constexpr int kHashBufferSize = 1 << 20;
}  // namespace

std::unique_ptr<engine::io::Stream> Utility::Create(FileSystem& fs, const FileLocator& fl) {
    return fs.Open(fl.location, fl.filename, FileMode::Create, FileAccess::Write);
}

std::unique_ptr<engine::io::Stream> Utility::OpenWrite(FileSystem& fs, const FileLocator& fl) {
    // Unlike Create, this keeps existing contents, so writing less than the old length leaves the
    // old tail in place.
    return fs.Open(fl.location, fl.filename, FileMode::OpenOrCreate, FileAccess::Write);
}

std::unique_ptr<engine::io::Stream> Utility::OpenRead(FileSystem& fs, const FileLocator& fl) {
    return fs.Open(fl.location, fl.filename, FileMode::Open, FileAccess::Read);
}

Karvo::TextReader Utility::OpenText(FileSystem& fs, const FileLocator& fl) {
    // The stream's ownership moves into the reader, so the caller has no separate stream to close.
    return Karvo::TextReader(OpenRead(fs, fl));
}

bool Utility::Exists(FileSystem& fs, const FileLocator& fl) { return fs.Exists(fl.location, fl.filename); }

void Utility::WriteAllText(FileSystem& fs, const FileLocator& fl, std::string_view text) {
    auto stream = Create(fs, fl);
    stream->Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    stream->Close();
}

FileLocator Utility::SignatureOf(const FileLocator& fl) {
    return FileLocator(fl.location, fl.filename + kSignatureSuffix);
}

void Utility::DeleteObject(FileSystem& fs, const FileLocator& fl) {
    // The data goes first: if the process stops between the two deletes, the signature left behind
    // has no file to verify and loading yields nothing.
    fs.Delete(fl.location, fl.filename);
    FileLocator signature = SignatureOf(fl);
    fs.Delete(signature.location, signature.filename);
}

Utility::Digest Utility::HashStream(engine::io::Stream& stream) {
    std::vector<uint8_t> buffer(kHashBufferSize);
    engine::crypto::Md5 md5;
    for (;;) {
        // Reads until 0, so short reads are fine. The stream is left open at its end, and closing
        // it is up to the caller.
        int n = stream.Read(buffer.data(), 0, kHashBufferSize);
        if (n == 0) break;
        md5.Update(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
    }
    return md5.Final();
}

Utility::Digest Utility::SignFile(FileSystem& fs, const FileLocator& fl) {
    auto stream = OpenRead(fs, fl);
    Digest digest = HashStream(*stream);
    stream->Close();
    return digest;
}

void Utility::SignFile(FileSystem& fs, const FileLocator& fl, const FileLocator& signature) {
    // The digest is complete before Create truncates the signature, so a data file that cannot be
    // read leaves an old signature untouched.
    Digest digest = SignFile(fs, fl);
    auto stream = Create(fs, signature);
    stream->Write(std::span<const uint8_t>(digest.data(), digest.size()));
    stream->Close();
}

bool Utility::VerifyFile(FileSystem& fs, const FileLocator& fl, const Digest& hash) {
    try {
        return SignFile(fs, fl) == hash;
    } catch (const std::exception&) {
        return false;
    }
}

bool Utility::VerifyFile(FileSystem& fs, const FileLocator& fl, const FileLocator& signature) {
    try {
        Digest expected{};
        auto stream = OpenRead(fs, signature);
        int n = Karvo::Util::ReadFile(*stream, expected.data(), static_cast<int>(expected.size()));
        stream->Close();
        // A signature of 10 bytes fails here without the data file being opened; bytes after the
        // sixteenth are not looked at.
        if (n < static_cast<int>(expected.size())) return false;
        return VerifyFile(fs, fl, expected);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace KarvoSDK
