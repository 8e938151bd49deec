#pragma once
// A twin of MyFileSystem that nothing in the host creates. It differs in two ways: the folder
// of Initial is unavailable (GetPath(Initial) throws Karvo::InvalidOperationException; what
// goes through the package reader still works), and Delete lets failures propagate.
#include "update/sdk/MyFileSystem.h"

namespace KarvoSDK {

class FileSystemSample final : public MyFileSystem {
public:
    using MyFileSystem::MyFileSystem;

    void Delete(Location location, const std::string& filename) override { DeleteFile(location, filename); }
    std::string GetPath(Location location) const override;
};

}  // namespace KarvoSDK
