#pragma once
// A request served out of bundles: element 0 of BundleNameArray is the bundle that holds the
// asset, the others the bundles it needs, in the order the manifest's transitive query gives.
#include <string>
#include <vector>

#include "res/facade/IResConfig.h"

namespace com::tolva::plugin::res {

class BundleResConfig : public IResConfig {
public:
    BundleResConfig() = default;
    BundleResConfig(std::string assetPath, std::vector<std::string> bundleNames)
        : IResConfig(std::move(assetPath)), BundleNameArray(std::move(bundleNames)) {}

    std::vector<std::string> BundleNameArray;
};

}  // namespace com::tolva::plugin::res
