#pragma once
// One battle stage of the main screen's stage list.
#include <string>

struct CardInfosData {
    std::string Name;
    int Level = 0;
    int MaxBatlleNumber = 0;
    int NowBattleNumber = 0;
    int RewardNum = 0;
    int _ID = 0;
};
