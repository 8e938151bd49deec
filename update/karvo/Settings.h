#pragma once
// The update SDK's compiled-in values. The SDK itself reads chunkSize, listFileName and
// buildFileName; the display texts are shown by the update driver.
#include <string>

namespace Karvo {

struct Settings {
    // Bytes asked for by one ranged download request.
    static inline const int chunkSize = 65536;
    static inline const std::string listFileName = "_list";
    static inline const std::string buildFileName = "_build";
    static inline const std::string bundleFileExtName = "";
    static inline const std::string packageFileExtName = "";
    // Stem of the packed script archive's name.
    static inline const std::string LuaPackNewAppFix = "_wyp";
    // Switches: hot update, and scripts shipped as byte code.
    static inline bool updateMode = true;
    static inline bool luaByteMode = true;

    static inline const std::string checking = "检测更新资源中";
    static inline const std::string upToData = "检测完成";
    static inline const std::string downloadReay = "准备下载资源";
    // {0} done, {1} total, in MB.
    static inline const std::string downloading = "资源包已更新{0}/{1}MB";
    static inline const std::string downFinshined = "本地资源写入中";
    static inline const std::string applyCheck = "本地资源对比中";
    static inline const std::string patchBegin = "本地资源写入中";
    static inline const std::string patchEnd = "本地资源写入完成";
    static inline const std::string unCompress = "解压脚本中";
    static inline const std::string unCompressExit = "解压完成";
    static inline const std::string loadingResource = "加载资源！(不消耗流量)";
    static inline const std::string updateFail = "资源包升级失败，可能因为您的网络状况不佳，请您检查网络环境后重试";
    // {0} MB.
    static inline const std::string updateConfirm =
        "报告铲屎官！有{0}MB的内容需要更新！您正使用移动网络，是否继续下载？";
    static inline const std::string netError = "网络无法连接，请检查手机设置并重试";
};

}  // namespace Karvo
