#pragma once
// What the scripts pass with an ad request: a function of one text.
#include <functional>
#include <string>

using AdCallFun = std::function<void(const std::string&)>;

// Sends `text` to `fun` when there is one. A failure inside the script function is logged
// and goes no further: no ad outcome stops the game.
void SendAdText(const AdCallFun& fun, const std::string& text);
