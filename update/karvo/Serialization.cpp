/*
 * Encodes values as big-endian binary records and decodes them again. Composite overloads call the
 * simpler ones field by field, ending in WriteBigEndian and WriteBytes or in their reading
 * counterparts, while WriteCount and ReadCount serve the container templates in the header.
 * Records carry no type tags or field names, so a reader must ask for the same types in the same
 * order as the writer. Failures are thrown, and by then a target may already be partly
 * overwritten.
 */
#include "update/karvo/Serialization.h"

#include <limits>

#include "platform/io/IoErrors.h"
#include "update/karvo/Errors.h"
#include "update/karvo/Util.h"

namespace Karvo {

namespace {

// Larger arrays are read piece by piece, so memory grows only with bytes that arrive.
constexpr size_t kPiece = 1 << 16;

// A short count from Util::ReadFile means the stream ended, since that function keeps reading
// until it has everything.
void ReadExactly(engine::io::Stream& s, uint8_t* out, int count) {
    if (Util::ReadFile(s, out, count) != count) throw engine::io::IOException("Bad file");
}

template <class T>
T ReadBigEndian(engine::io::Stream& s) {
    uint8_t bytes[sizeof(T)];
    ReadExactly(s, bytes, sizeof(T));
    std::make_unsigned_t<T> v = 0;
    // The first byte ends up highest: 00 00 01 02 gives 258, and FF FF FF FE cast to int32_t gives
    // -2. The unsigned accumulator keeps the shifts free of signed overflow.
    for (uint8_t b : bytes) v = static_cast<std::make_unsigned_t<T>>((v << 8) | b);
    return static_cast<T>(v);
}

template <class T>
void WriteBigEndian(engine::io::Stream& s, T value) {
    std::vector<uint8_t> bytes = Util::ToBigEndianByteArray(value);
    s.Write(bytes);
}

// The length prefix is a signed 32-bit number, so larger sizes are refused before any byte is
// written. An empty array is just its four zero length bytes.
void WriteBytes(engine::io::Stream& s, const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw FormatException("A byte array of " + std::to_string(size) + " bytes is too long to serialize");
    WriteBigEndian(s, static_cast<int32_t>(size));
    if (size > 0) s.Write(data, 0, static_cast<int>(size));
}

// Serves both std::string and byte vectors, replacing their old content. A length of 100000 is
// read as pieces of 65536 and 34464 bytes; if the stream ends early, the exception leaves out
// partly filled.
template <class Bytes>
void ReadBytes(engine::io::Stream& s, Bytes& out) {
    int32_t length = ReadBigEndian<int32_t>(s);
    if (length < 0) throw FormatException("A serialized byte array has the negative length " + std::to_string(length));
    out.clear();
    size_t remaining = static_cast<size_t>(length);
    while (remaining > 0) {
        size_t piece = std::min(remaining, kPiece);
        size_t old = out.size();
        out.resize(old + piece);
        ReadExactly(s, reinterpret_cast<uint8_t*>(out.data()) + old, static_cast<int>(piece));
        remaining -= piece;
    }
}

}  // namespace

void Serialization::WriteToStream(engine::io::Stream& s, int32_t value) { WriteBigEndian(s, value); }
void Serialization::WriteToStream(engine::io::Stream& s, uint32_t value) { WriteBigEndian(s, value); }
void Serialization::WriteToStream(engine::io::Stream& s, int64_t value) { WriteBigEndian(s, value); }
// Overload resolution prefers this to the vector<T> template. Through the template each byte would
// be promoted to int32_t and take four bytes in the stream.
void Serialization::WriteToStream(engine::io::Stream& s, const std::vector<uint8_t>& value) {
    WriteBytes(s, value.data(), value.size());
}
void Serialization::WriteToStream(engine::io::Stream& s, const std::string& value) {
    WriteBytes(s, reinterpret_cast<const uint8_t*>(value.data()), value.size());
}
void Serialization::WriteToStream(engine::io::Stream& s, const Triple<std::string, int64_t, int64_t>& value) {
    WriteToStream(s, value.first);
    WriteToStream(s, value.second);
    WriteToStream(s, value.third);
}
void Serialization::WriteToStream(engine::io::Stream& s, const Pair<std::string, std::vector<std::string>>& value) {
    WriteToStream(s, value.first);
    // Goes to the vector<T> template: a count, then each string with its own length.
    WriteToStream(s, value.second);
}

void Serialization::ReadFromStream(engine::io::Stream& s, int32_t& value) { value = ReadBigEndian<int32_t>(s); }
void Serialization::ReadFromStream(engine::io::Stream& s, uint32_t& value) { value = ReadBigEndian<uint32_t>(s); }
void Serialization::ReadFromStream(engine::io::Stream& s, int64_t& value) { value = ReadBigEndian<int64_t>(s); }
void Serialization::ReadFromStream(engine::io::Stream& s, std::vector<uint8_t>& value) { ReadBytes(s, value); }
void Serialization::ReadFromStream(engine::io::Stream& s, std::string& value) { ReadBytes(s, value); }
// The fields must be read in the order in which WriteToStream writes them, because nothing in the
// stream marks where one begins.
void Serialization::ReadFromStream(engine::io::Stream& s, Triple<std::string, int64_t, int64_t>& value) {
    ReadFromStream(s, value.first);
    ReadFromStream(s, value.second);
    ReadFromStream(s, value.third);
}
void Serialization::ReadFromStream(engine::io::Stream& s, Pair<std::string, std::vector<std::string>>& value) {
    ReadFromStream(s, value.first);
    ReadFromStream(s, value.second);
}

void Serialization::WriteCount(engine::io::Stream& s, size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw FormatException("A collection of " + std::to_string(count) + " elements is too large to serialize");
    WriteBigEndian(s, static_cast<int32_t>(count));
}

// Only the sign is checked here. A count that is too large shows up when the caller's loop runs
// out of bytes and an element read throws.
int32_t Serialization::ReadCount(engine::io::Stream& s) {
    int32_t count = ReadBigEndian<int32_t>(s);
    if (count < 0) throw FormatException("A serialized collection has the negative count " + std::to_string(count));
    return count;
}

}  // namespace Karvo
