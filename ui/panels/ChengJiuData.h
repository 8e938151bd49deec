#pragma once
// One achievement of the achievements panel.
#include <string>

struct ChengJiuData {
    std::string Name;
    int Onces = 0;
    int OncesMax = 0;
    int RewardNum = 0;
};
