#pragma once
// A request to the loader without bundles; it adds nothing to the base description.
#include "res/facade/IResConfig.h"

namespace com::tolva::plugin::res {

class EditorResConfig : public IResConfig {
public:
    using IResConfig::IResConfig;
};

}  // namespace com::tolva::plugin::res
