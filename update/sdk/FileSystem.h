#pragma once
// The update SDK's storage contract: three flat locations of named files. The SDK only ever
// uses plain names (no folders); implementations refuse anything else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/FileStream.h"
#include "platform/io/Stream.h"
#include "update/sdk/Location.h"

namespace KarvoSDK {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(Location location, const std::string& filename) = 0;
    // Removes the file; does nothing for Initial.
    virtual void Delete(Location location, const std::string& filename) = 0;
    // Asked only for files that exist.
    virtual int64_t GetLength(Location location, const std::string& filename) = 0;
    // Copies the bytes of the first file into the second, creating or truncating it.
    virtual void Copy(Location location, const std::string& filename, Location location2,
                      const std::string& filename2) = 0;
    // The names of the files directly in the location.
    virtual std::vector<std::string> GetFiles(Location location) = 0;
    // mode: Open (must exist), Create (create or truncate) or OpenOrCreate;
    // access: Read, Write or ReadWrite.
    virtual std::unique_ptr<engine::io::Stream> Open(Location location, const std::string& filename,
                                                     engine::io::FileMode mode, engine::io::FileAccess access) = 0;
    // Makes every file written to the location so far survive a power loss; the apply phase
    // calls it before it marks the overlay complete. Storage that cannot lose power (in memory)
    // keeps this default, which does nothing. Throws engine::io::IOException on failure.
    virtual void Flush(Location location) { (void)location; }
};

}  // namespace KarvoSDK
