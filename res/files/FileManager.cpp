/*
 * Forwards Delete unchanged to DeleteFile, adding no handling of its own.
 */
#include "res/files/FileManager.h"

namespace com::tolva::plugin::res {

void FileManager::Delete(KarvoSDK::Location location, const std::string& filename) { DeleteFile(location, filename); }

}  // namespace com::tolva::plugin::res
