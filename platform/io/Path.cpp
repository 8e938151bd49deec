#include "platform/io/Path.h"

#include <filesystem>
#include <system_error>

#include "platform/io/IoErrors.h"

namespace engine::io {

namespace {

// Index where the file name starts (just after the last separator).
size_t FileNameStart(std::string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (Path::IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

// Index of the extension's dot within path, or npos when the file name has none.
size_t ExtensionDot(std::string_view path) {
    size_t start = FileNameStart(path);
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < start) return std::string_view::npos;
    return dot;
}

}  // namespace

std::string Path::Combine(std::string_view first, std::string_view second) {
    if (second.empty()) return std::string(first);
    if (first.empty() || IsPathRooted(second)) return std::string(second);
    std::string out(first);
    if (!IsSeparator(out.back())) out += DirectorySeparatorChar;
    out += second;
    return out;
}

std::string Path::Combine(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out = Combine(out, part);
    return out;
}

std::string Path::GetFileName(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
    size_t start = FileNameStart(path);
    size_t dot = ExtensionDot(path);
    if (dot == std::string_view::npos) return std::string(path.substr(start));
    return std::string(path.substr(start, dot - start));
}

std::string Path::GetExtension(std::string_view path) {
    size_t dot = ExtensionDot(path);
    if (dot == std::string_view::npos || dot + 1 == path.size()) return {};
    return std::string(path.substr(dot));
}

std::string Path::GetDirectoryName(std::string_view path) {
    size_t end = FileNameStart(path);
    if (end == 0) return {};
    // Drop the separators between the folder and the file name, but keep a root.
    size_t keep = end;
    while (keep > 0 && IsSeparator(path[keep - 1])) --keep;
    if (keep == 0) {
        // Everything before the name is separators: the parent is the root, unless the path is
        // the root itself.
        return end == path.size() ? std::string() : std::string(1, path[0]);
    }
    return std::string(path.substr(0, keep));
}

std::string Path::ChangeExtension(std::string_view path, std::string_view extension) {
    size_t dot = ExtensionDot(path);
    std::string out(dot == std::string_view::npos ? path : path.substr(0, dot));
    if (extension.empty()) return out;
    if (extension.front() != '.') out += '.';
    out += extension;
    return out;
}

bool Path::IsPathRooted(std::string_view path) { return !path.empty() && path.front() == DirectorySeparatorChar; }

std::string Path::GetFullPath(std::string_view path) {
    if (path.empty()) throw ArgumentException("Cannot make a full path from an empty path");
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec) throw IOException("Could not make a full path of '" + std::string(path) + "': " + ec.message());
    return absolute.lexically_normal().string();
}

}  // namespace engine::io
