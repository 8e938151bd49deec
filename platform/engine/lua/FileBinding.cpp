/*
 * Gives scripts whole-file reading, writing, appending and deletion, as text or as bytes. The
 * write and append calls go through lambdas that return nothing, so scripts get no result from
 * them; the other calls bind the io::File functions directly.
 */
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/io/File.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassRegistry.h"

namespace engine::lua {

namespace {
// Whole-file operations; the class is only a name for them.
struct FileOperations {};
}  // namespace

void BindFile(ClassRegistry& classes) {
    using io::File;
    // No constructor is bound, so scripts call these on the class itself, as in File.Exists(path).
    classes.Class<FileOperations>("File")
        .Function("Exists", &File::Exists)
        .Function("ReadAllText", &File::ReadAllText)
        .Function("WriteAllText",
                  [](const std::string& path, const std::string& text) { File::WriteAllText(path, text); })
        .Function("AppendAllText",
                  [](const std::string& path, const std::string& text) { File::AppendAllText(path, text); })
        .Function("ReadAllBytes", &File::ReadAllBytes)
        .Function("WriteAllBytes",
                  [](const std::string& path, const std::vector<uint8_t>& bytes) { File::WriteAllBytes(path, bytes); })
        .Function("Delete", &File::Delete);
}

}  // namespace engine::lua
