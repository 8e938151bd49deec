#pragma once
// One activity of the activities panel.
#include <string>

struct HudongData {
    std::string Name;
    int Level = 0;
    int Onces = 0;
    int OncesMax = 0;
    std::string msg;
    int _ID = 0;
};
