/*
 * Passes an ad's outcome text to the script function, skipping an empty function and logging a
 * std::exception.
 */
#include "services/ads/AdRequest.h"

#include <exception>

#include "services/ads/LogUtils.h"

void SendAdText(const AdCallFun& fun, const std::string& text) {
    if (!fun) return;
    try {
        fun(text);
    } catch (const std::exception& e) {
        LogUtils::LogError("the script function failed on \"" + text + "\": " + e.what());
    }
}
