#pragma once
// Errors thrown by the stream and file layer. Every one derives from IoError, so callers
// that only want "did the I/O work" catch that; callers that care catch the precise kind.
// Messages name the file or folder involved whenever there is one.
#include <stdexcept>
#include <string>

namespace engine::io {

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read, write, open or other operation failed at the operating system level, or the file is
// in use by another stream.
class IOException : public IoError {
public:
    using IoError::IoError;
};

// A read that needed a fixed number of bytes met the end of the stream first.
class EndOfStreamException : public IOException {
public:
    using IOException::IOException;
};

class FileNotFoundException : public IOException {
public:
    using IOException::IOException;
};

// A folder on the way to the path does not exist (or is not a folder).
class DirectoryNotFoundException : public IOException {
public:
    using IOException::IOException;
};

// The operating system refused access (permissions, read-only file system), or the path names
// a folder where a file was expected.
class UnauthorizedAccessException : public IoError {
public:
    using IoError::IoError;
};

// The stream cannot do this at all: writing a read-only stream, seeking a pipe, growing a
// memory stream over a fixed buffer.
class NotSupportedException : public IoError {
public:
    using IoError::IoError;
};

// The stream was used after Close().
class ObjectDisposedException : public IoError {
public:
    using IoError::IoError;
};

// A caller passed a value that can never be right (null buffer, bad mode combination).
class ArgumentException : public IoError {
public:
    using IoError::IoError;
};

// A caller passed a number outside its range (negative offset or count, a range beyond the
// buffer, a position before the start of the stream).
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

}  // namespace engine::io
