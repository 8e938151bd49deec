#pragma once
// Where the loader without bundles takes its assets from: a synchronous look-up by asset path
// and type. The real source reads a content source folder (FolderAssetSource); tests give
// assets by hand.
#include <string>

#include "res/facade/ResDefine.h"

namespace com::tolva::plugin::res {

class IEditorAssetSource {
public:
    virtual ~IEditorAssetSource() = default;

    // The asset at `path` ("Assets/Demo/Hello.txt"), of kind `type` (any kind when none); null
    // when there is none. A file that is there but cannot be read or decoded is logged, naming
    // it, and gives null.
    virtual ObjectPtr Load(const std::string& path, LoadAssetType type) = 0;
    // Whether `path` names an asset of this source (of any kind).
    virtual bool Exists(const std::string& path) = 0;
    // Lets go of an asset that a stopped or failed request had loaded; a later load of the
    // same path reads it afresh.
    virtual void UnloadAsset(const ObjectPtr& asset) = 0;
};

}  // namespace com::tolva::plugin::res
