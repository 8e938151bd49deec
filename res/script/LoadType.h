#pragma once
// The codes the scripts' load callback receives as its first argument: what happened.
namespace Pevrin {

struct LoadType {
    static constexpr int LoadResource = 1;
    static constexpr int LoadResourceAsync = 2;  // an asset load (single or set) finished
    static constexpr int LoadResourceArray = 3;
    static constexpr int LoadResourceArrayAsync = 4;
    static constexpr int LoadResourceScene = 5;
    static constexpr int LoadResourceSceneAsync = 6;  // a scene finished loading
    static constexpr int MemClean = 100;              // notifications only
    static constexpr int ForceMemClean = 101;
    static constexpr int ForceAsyncEnd = 102;
};

}  // namespace Pevrin
