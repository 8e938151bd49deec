#pragma once
// The application's fixed constants. The script archive's password is not one of them in
// source: it comes with the build (the host settings' "secrets.scriptArchivePassword") and is
// never logged.
#include <string>

class AppClientDefineConst {
public:
    static constexpr bool NewAppDebugMode = true;
    static constexpr bool LuaNewAppByteMode = true;
    static constexpr bool LuaBundleNewAppMode = false;
    static constexpr int GameAppFrameRate = 60;

    static inline const std::string LuaPackNewAppFix = "_wyp.zip";
    static inline const std::string AppName = "Corvane";
    static inline const std::string LuaTempDir = "OutLua/";
    static inline const std::string AppPrefix = "Corvane_";
    static inline const std::string ExtName = ".quarn";
    static inline const std::string AssetDir = "StreamingAssets";

    // The packed script archive's password, as supplied with the build.
    static const std::string& LuaPackAppFixPassWorld() { return password_; }
    static void SetLuaPackAppFixPassWorld(std::string password) { password_ = std::move(password); }

    // Application data path + "/Scripts/Corvane", computed on first use; scripts may replace
    // it through `_FrameworkRoot`.
    static const std::string& FrameworkRoot();
    static std::string _FrameworkRoot;

private:
    static inline std::string password_;
};
