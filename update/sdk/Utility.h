#pragma once
// Helpers over a FileSystem and a FileLocator: opening, whole-text writes, and signed object
// files.
//
// A signed file's signature sits beside it, named by appending ".sign", and holds the raw
// 16-byte MD5 digest of the data file and nothing else. It detects a file cut short or damaged
// (say, by the application being killed while writing); whoever can write the data file can
// also write a matching signature, so it is no protection against a deliberate change.
//
// Objects stored this way provide their own encoding:
//   void WriteTo(engine::io::Stream&) const;   static T ReadFrom(engine::io::Stream&);
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Md5.h"
#include "platform/io/Stream.h"
#include "update/karvo/TextReader.h"
#include "update/sdk/FileLocator.h"
#include "update/sdk/FileSystem.h"

namespace KarvoSDK {

template <class T>
concept SignedObject = requires(const T& object, engine::io::Stream& stream) {
    object.WriteTo(stream);
    { T::ReadFrom(stream) } -> std::same_as<T>;
};

class Utility {
public:
    static inline const std::string kSignatureSuffix = ".sign";
    using Digest = engine::crypto::Md5::Digest;

    // Open with create-or-truncate / open-or-create and write access, or open-existing and read.
    static std::unique_ptr<engine::io::Stream> Create(FileSystem& fs, const FileLocator& fl);
    static std::unique_ptr<engine::io::Stream> OpenWrite(FileSystem& fs, const FileLocator& fl);
    static std::unique_ptr<engine::io::Stream> OpenRead(FileSystem& fs, const FileLocator& fl);
    // A UTF-8 text reader over OpenRead.
    static Karvo::TextReader OpenText(FileSystem& fs, const FileLocator& fl);
    static bool Exists(FileSystem& fs, const FileLocator& fl);
    // Creates the file with the text as UTF-8 (no byte order mark) and closes it.
    static void WriteAllText(FileSystem& fs, const FileLocator& fl, std::string_view text);

    // The signature file of a file: same location, name + ".sign".
    static FileLocator SignatureOf(const FileLocator& fl);

    // Writes the object's encoding, closes the file, then signs it. Write errors propagate.
    template <SignedObject T>
    static void SaveObjectToFile(FileSystem& fs, const FileLocator& fl, const T& object) {
        {
            auto stream = Create(fs, fl);
            object.WriteTo(*stream);
            stream->Close();
        }
        SignFile(fs, fl, SignatureOf(fl));
    }
    // The object read back, or nothing when the signature does not verify (missing data file,
    // missing or short signature, digest mismatch) or the bytes do not decode.
    template <SignedObject T>
    static std::optional<T> LoadObjectFromFile(FileSystem& fs, const FileLocator& fl) {
        if (!VerifyFile(fs, fl, SignatureOf(fl))) return std::nullopt;
        try {
            auto stream = OpenRead(fs, fl);
            T object = T::ReadFrom(*stream);
            stream->Close();
            return object;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    // Deletes the file and its signature file.
    static void DeleteObject(FileSystem& fs, const FileLocator& fl);

    // The MD5 digest of the file's whole contents.
    static Digest SignFile(FileSystem& fs, const FileLocator& fl);
    // Writes that digest, raw, as the whole contents of `signature`.
    static void SignFile(FileSystem& fs, const FileLocator& fl, const FileLocator& signature);
    // Whether the file's MD5 digest equals `hash`; false on any error.
    static bool VerifyFile(FileSystem& fs, const FileLocator& fl, const Digest& hash);
    // Reads the first 16 bytes of `signature` (false when fewer are there) before looking at
    // the file, then checks as above; false on any error.
    static bool VerifyFile(FileSystem& fs, const FileLocator& fl, const FileLocator& signature);

    // The MD5 digest of everything from the stream's position to its end.
    static Digest HashStream(engine::io::Stream& stream);
};

}  // namespace KarvoSDK
