#pragma once
// One gift pack in the bag; Onces holds the pack's level.
#include <string>

struct LiBaoDatas {
    std::string Name;
    int Onces = 0;
};
