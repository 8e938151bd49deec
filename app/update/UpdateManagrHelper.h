#pragma once
// The update driver: brings the scripts and content on the device into the state the installed
// build expects, then raises onUpdateExit, whose handler starts the scripts.
//
// Steady job: the packed script archive "_wyp.zip" of the package is unpacked into
// <persistent>/LuaScripts/lua on the first start, after a content version change ("resVer" of
// the build configuration against the stored "APP_VERSION_KEY"), or when that folder is
// missing. A staged archive left in <persistent>/download is unpacked instead and deleted one
// frame later.
//
// Hot-update mode (settings "update.useHotUpdate"): on a phone with network, the version check
// decides whether to ask the content server; UpdateLogic then runs the update SDK, and the
// driver turns its events into progress texts. Whatever goes wrong on that road (no network,
// a failed version check, a failed download, Quit, a declined mobile-data question) ends in the
// unpack decision: the scripts start with the content the device has, and the log says why.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/bridge/BuildConfigMap.h"
#include "app/update/HotUpdateSettings.h"
#include "app/update/UpdateLogic.h"
#include "app/update/UpdateManagerFlag.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/zip/ZipEntryStream.h"
#include "platform/zip/ZipReader.h"
#include "update/download/EventId.h"

namespace engine {
class SceneObject;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

class UpdateManagrHelper : public engine::Component {
public:
    using OnUpdateExit = engine::Event<>;
    // (appVer, resVer, whether new content is needed).
    using VersionCallback = std::function<void(const std::string&, const std::string&, bool)>;
    // (parentVersion, currentVersion, needUpdates, content base address).
    using VersionCheckCallback = std::function<void(const std::string&, const std::string&, bool, const std::string&)>;
    // Loads the build configuration file and calls back with its map, or with the error's
    // text when it cannot be loaded.
    using BuildConfigLoader =
        std::function<void(const std::string& path, std::function<void(Pevrin::BuildConfigMapPtr)>,
                           std::function<void(const std::string&)>)>;

    static inline const std::string APP_VERSION_KEY = "APP_VERSION_KEY";
    static inline const std::string _loadingPanelUrl = "UIRoot/NormalRoot/Loading_01_UI";
    static inline const std::string _versionTextUrl = "Assets/AppRes/_BuildConfig/_NewsBuildConfig.txt";

    // The current engine's update settings (ApplyHostSettings sets them; each engine has its own).
    static HotUpdateSettings& settings();
    // How the build configuration is read; the host start-up sets Util.LoadBuildConfig.
    static inline BuildConfigLoader buildConfigLoader;

    std::array<uint8_t, 2048> buffer{};
    std::shared_ptr<engine::SceneObject> _managerObjs;
    UpdateManagerFlag _managerFlag = UpdateManagerFlag::Update;
    std::shared_ptr<UpdateLogic> _UpdateMain;
    OnUpdateExit onUpdateExit;
    bool showProgress_ = false;
    bool repair_ = false;
    bool mRuningUpdates = false;
    std::string mAssetBoundRoot;
    std::string mWriteRoot;
    std::string mDownloadRoot;
    std::string _loadingText;
    float unCompressProgess = 0;
    bool useHotUpdate = false;

    std::string TypeName() const override { return "UpdateManagrHelper"; }

    const std::string& progressMsg_() const { return progressMsg; }
    void SetProgressMsg(const std::string& text);
    // The line composed in the last frame.
    const std::string& progressLine() const { return progressLine_; }
    // The loading screen's bar and label, looked up on first read; null when absent.
    std::shared_ptr<engine::ui::Slider> slider();
    std::shared_ptr<engine::ui::Text> text();
    // The mobile-network question composed at DownloadReady, "" when none was asked.
    const std::string& mobileDataQuestion() const { return mobileDataQuestion_; }
    bool exited() const { return exited_; }

    void StartUpdate();
    void OnUpdateManagerCallEnd();
    void OnUpdateExitting();
    void OnUpdateEvenet(KarvoSDK::EventId id, KarvoSDK::UpdateManager* updateManager);
    // Unpacks the archive into the folder; false after an error line naming the archive and
    // the entry (an entry that cannot be decrypted, one that is not encrypted while a password
    // is given, damaged data, a file that cannot be written). What was written stays.
    bool UnZipDirectory(const std::string& zipDirectoryPath, std::string unZipDirecotyPath,
                        const std::string& Password);

    static void GetAppVersion(VersionCallback callback);
    static std::string GetPreAppVersion();
    static void SetPreAppVersion(const std::string& appVersion);
    static void CurrentVersionCheck(VersionCheckCallback callback);
    static std::string GetVersionUrl();

    // The version check's answer: a JSON object with the texts "currentVersion",
    // "parentVersion" and "url" and the bool "needUpdates". A missing member takes its default
    // (parent: `stored`; url: `contentUrl`; needUpdates: whether current differs from
    // `stored`). Throws std::exception naming the fault for anything else.
    struct VersionAnswer {
        std::string currentVersion, parentVersion, url;
        bool needUpdates = false;
    };
    static VersionAnswer ParseVersionAnswer(const std::string& text, const std::string& stored,
                                            const std::string& contentUrl);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnVersion(const std::string& appVer, const std::string& resVer, bool needsNew);
    void OnVersionChecked(const std::string& parentVersion, const std::string& currentVersion, bool needUpdates,
                          const std::string& urls);
    // Leaves the hot-update road with the content the device has.
    void GiveUpUpdate(const std::string& why);
    // The download plan is ready: shows its size and, on mobile data, asks before it starts.
    void OnDownloadReady(KarvoSDK::UpdateManager* m);
    // The apply phase failed: repairs once with a strict download, then gives up.
    void OnApplyFailed(KarvoSDK::UpdateManager* m);
    void ComposeProgress();
    // Opens the archive to unpack with the password given (throws engine::zip::ZipError).
    using ArchiveOpener = std::function<engine::zip::ZipReader(const std::optional<std::string>& password)>;
    static ArchiveOpener OpenArchiveFile(const std::string& path);
    // Unpacks into a sibling folder and swaps it in; false (logged) when it failed, the
    // scripts folder then unchanged. `source` names the archive in the log.
    bool UnpackInto(const std::string& source, const ArchiveOpener& open);
    // UnZipDirectory over any archive.
    bool UnZip(const ArchiveOpener& open, const std::string& name, std::string target, const std::string& Password);
    void UnpackFinished();
    void KeepOldScripts(const std::string& source);
    // The Android package's archive copied to a file; "" (logged) when it cannot be. Only for
    // an archive the package holds compressed: a stored one is unpacked in place.
    std::string CopyOutOfPackage(const std::string& address);
    void CopyEntry(engine::zip::ZipEntryStream entry, const std::string& path);
    // After a staged archive is unpacked: stores the updated content's version, then lets the
    // per-frame step delete the staged archive.
    void RecordContentVersion(const std::string& staged);
    std::string PackagedArchive() const;

    std::string progressMsg;
    std::string progressLine_;
    std::string mobileDataQuestion_;
    std::string loggedLine_, loggedMsg_;
    double loggedAt_ = -1;
    bool firstEnableDone_ = false;
    bool exited_ = false;
    bool lookedUp_ = false;
    std::weak_ptr<engine::ui::Slider> slider_;
    std::weak_ptr<engine::ui::Text> text_;
};
