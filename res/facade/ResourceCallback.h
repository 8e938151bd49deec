#pragma once
// The callbacks through which loaders report finished requests and scene-load progress.
#include <string>
#include <vector>

#include "res/facade/Delegate.h"
#include "res/facade/ResDefine.h"

namespace com::tolva::plugin::res {

struct ResourceCallback {
    enum class LoadSceneState : int { Error = 0, Progress = 1, Finished = 2 };

    // (index, the loaded asset or new instance)
    using DelegateResourceCallBack = Delegate<int, const ObjectPtr&>;
    // (index, one object per requested path, in request order)
    using DelegateResourceArrayCallBack = Delegate<int, const std::vector<ObjectPtr>&>;
    // (sceneName, state, progress, errorCode)
    using DelegateSceneLoadedCallback = Delegate<const std::string&, LoadSceneState, float, int>;
};

}  // namespace com::tolva::plugin::res
