#include "app/update/UpdateManagrHelper.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>

#include "app/bootstrap/AppClientDefineConst.h"
#include "app/bridge/Util.h"
#include "log/LevelPrint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/text/Format.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestOperation.h"
#include "platform/io/File.h"
#include "platform/zip/ZipReader.h"
#include "update/karvo/Settings.h"

namespace fs = std::filesystem;
using Karvo::Settings;
using KarvoSDK::EventId;

namespace {

engine::Engine& Eng() { return engine::Engine::Current(); }

void Debug(const std::string& text) { LevelPrint::DebugMsg(text); }

std::string FullPath(const std::string& path) { return fs::absolute(fs::path(path)).lexically_normal().string(); }

float Megabytes(int64_t bytes) { return static_cast<float>(bytes) * 0.0009765625f * 0.0009765625f; }

// Whether an entry name is absolute or climbs out of the folder it is unpacked into.
bool EscapesTarget(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    if (name.size() > 1 && name[1] == ':') return true;  // a drive letter
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// Reads "jar:file://<package>!/<entry>" (the package zip) or a plain path completely; empty
// when it cannot be read.
std::string ReadPackaged(const std::string& address) {
    const std::string jar = "jar:file://";
    try {
        if (address.rfind(jar, 0) == 0) {
            const size_t bang = address.find("!/");
            if (bang == std::string::npos) return "";
            engine::zip::ZipReader package(address.substr(jar.size(), bang - jar.size()));
            return package.ReadText(address.substr(bang + 2));
        }
        std::ifstream in(address, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception& e) {
        Debug(std::string("the packaged script archive cannot be read: ") + e.what());
        return "";
    }
}

void RemoveFolder(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
}

}  // namespace

void UpdateManagrHelper::SetProgressMsg(const std::string& text) {
    if (text != progressMsg) Debug("Loading: " + text);
    progressMsg = text;
}

std::shared_ptr<engine::ui::Slider> UpdateManagrHelper::slider() {
    if (!lookedUp_) {
        lookedUp_ = true;
        if (auto panel = Eng().scenes().Find(_loadingPanelUrl)) {
            if (auto s = panel->FindChild("_Slider_01")) slider_ = s->GetComponent<engine::ui::Slider>();
            if (auto t = panel->FindChild("_ProgressText")) text_ = t->GetComponent<engine::ui::Text>();
        }
    }
    return slider_.lock();
}

std::shared_ptr<engine::ui::Text> UpdateManagrHelper::text() {
    slider();
    return text_.lock();
}

void UpdateManagrHelper::Awake() { useHotUpdate = settings.useHotUpdate; }

void UpdateManagrHelper::OnEnable() {
    if (firstEnableDone_) return;
    firstEnableDone_ = true;
    _managerObjs = sceneObjectRef();
    _managerFlag = UpdateManagerFlag::Update;
    _loadingText.clear();
    unCompressProgess = 0;
    mRuningUpdates = false;
    const auto& app = Eng().application();
    mAssetBoundRoot = FullPath(app.streamingAssetsPath() + "/bundles");
    mWriteRoot = FullPath(app.persistentDataPath() + "/LuaScripts/lua");
    mDownloadRoot = FullPath(app.persistentDataPath() + "/download");
    StartUpdate();
}

void UpdateManagrHelper::StartUpdate() {
    const auto& app = Eng().application();
    if (!app.isMobilePlatform()) {
        OnUpdateExitting();
        return;
    }
    if (!useHotUpdate) {
        OnUpdateManagerCallEnd();
        return;
    }
    if (app.internetReachability() == engine::NetworkReachability::NotReachable) {
        GiveUpUpdate("no network");
        return;
    }
    std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
    CurrentVersionCheck(
        [self](const std::string& parent, const std::string& current, bool need, const std::string& urls) {
            if (auto me = self.lock(); me && me->IsAlive()) me->OnVersionChecked(parent, current, need, urls);
        });
}

void UpdateManagrHelper::GiveUpUpdate(const std::string& why) {
    LevelPrint::WarningMsg("hot update skipped (" + why + "); the scripts start with the content on the device");
    OnUpdateManagerCallEnd();
}

std::string UpdateManagrHelper::PackagedArchive() const {
    return Pevrin::Util::AppContentPath() + "bundles/" + Settings::LuaPackNewAppFix + ".zip";
}

void UpdateManagrHelper::OnUpdateManagerCallEnd() {
    Debug("OnUpdateManagerCallEnd start...");
    _managerFlag = UpdateManagerFlag::UnCompress;
    const std::string staged = FullPath(mDownloadRoot + "/" + Settings::LuaPackNewAppFix + ".zip");
    std::error_code ec;
    if (fs::exists(staged, ec)) {
        Debug(engine::text::Format("Download zip exists,unCompress it .{0}", staged));
        UnpackInto(staged);
        RecordContentVersion();
        return;
    }
    std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
    GetAppVersion([self](const std::string& appVer, const std::string& resVer, bool needsNew) {
        if (auto me = self.lock(); me && me->IsAlive()) me->OnVersion(appVer, resVer, needsNew);
    });
}

void UpdateManagrHelper::RecordContentVersion() {
    // The scripts just unpacked belong to the content version the update brought. Remembering
    // it keeps the next start from taking the version change for a new install and unpacking
    // the package's older archive over them.
    if (!buildConfigLoader) return;
    buildConfigLoader(
        _versionTextUrl,
        [](Pevrin::BuildConfigMapPtr map) {
            const std::string resVer = Pevrin::Util::GetValueInBuildConfig<std::string>(map, "resVer");
            if (!resVer.empty()) SetPreAppVersion(resVer);
        },
        [](const std::string& error) {
            LevelPrint::WarningMsg("the updated content version is unknown (" + error +
                                   "); the next start unpacks the package's scripts again");
        });
}

void UpdateManagrHelper::GetAppVersion(VersionCallback callback) {
    auto decide = [callback](const std::string& appVer, const std::string& resVer) {
        Debug("当前版本:" + resVer);
        const std::string stored = GetPreAppVersion();
        Debug("本地都版本为:" + stored);
        bool needsNew;
        if (stored.empty()) {
            Debug("返回了TRUE");
            Pevrin::Util::appVersionState = "Initialzie";
            needsNew = true;
        } else {
            needsNew = stored != resVer;
            Pevrin::Util::appVersionState = needsNew ? "UpdateNow" : "Common";
            Debug(std::string("返回了:") + (needsNew ? "True" : "False"));
        }
        if (callback) callback(appVer, resVer, needsNew);
    };
    auto failed = [callback](const std::string& error) {
        // Without the build configuration the content version is unknown: unpack as on a
        // first start, and keep the stored version for the next start's decision.
        LevelPrint::ErrorMsg("the build configuration \"" + _versionTextUrl + "\" cannot be loaded (" + error +
                             "); the script archive is unpacked as on a first start");
        Pevrin::Util::appVersionState = "Initialzie";
        if (callback) callback("", GetPreAppVersion(), true);
    };
    if (!buildConfigLoader) {
        failed("the host has no build configuration loader");
        return;
    }
    buildConfigLoader(
        _versionTextUrl,
        [decide](Pevrin::BuildConfigMapPtr map) {
            decide(Pevrin::Util::GetValueInBuildConfig<std::string>(map, "appVer"),
                   Pevrin::Util::GetValueInBuildConfig<std::string>(map, "resVer"));
        },
        failed);
}

std::string UpdateManagrHelper::GetPreAppVersion() { return Eng().settings().GetString(APP_VERSION_KEY, ""); }

void UpdateManagrHelper::SetPreAppVersion(const std::string& appVersion) {
    Eng().settings().SetString(APP_VERSION_KEY, appVersion);
}

void UpdateManagrHelper::OnVersion(const std::string&, const std::string& resVer, bool needsNew) {
    mRuningUpdates = needsNew;
    SetPreAppVersion(resVer);
    std::error_code ec;
    if (!needsNew && fs::is_directory(mWriteRoot, ec)) {
        Debug(engine::text::Format("unCompress dir exists .{0}", mWriteRoot));
        OnUpdateExitting();
        return;
    }
    std::string source = PackagedArchive();
    Debug(engine::text::Format("Download zip not exists,unCompress from streammingAssets .{0}", source));
    if (Eng().application().platform() == engine::RuntimePlatform::Android) {
        // The archive lies inside the package zip: copy it out before unpacking.
        const std::string bytes = ReadPackaged(source);
        const std::string zipDir = Eng().application().persistentDataPath() + "/Zip/";
        RemoveFolder(zipDir);
        source = FullPath(zipDir + Settings::LuaPackNewAppFix + ".zip");
        try {
            engine::io::File::WriteAllBytes(source,
                                            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        } catch (const std::exception& e) {
            LevelPrint::ErrorMsg("the script archive cannot be copied out of the package to " + source + ": " +
                                 e.what());
        }
    }
    UnpackInto(source);
}

void UpdateManagrHelper::UnpackInto(const std::string& source) {
    RemoveFolder(mWriteRoot);
    Debug(engine::text::Format("unCompress {0} into {1}", source, mWriteRoot));
    UnZipDirectory(source, mWriteRoot, AppClientDefineConst::LuaPackAppFixPassWorld());
    _managerFlag = UpdateManagerFlag::UnCompressExit;
    SetProgressMsg(Settings::unCompress);
    showProgress_ = true;
}

void UpdateManagrHelper::UnZipDirectory(const std::string& zipDirectoryPath, std::string unZipDirecotyPath,
                                        const std::string& Password) {
    while (!unZipDirecotyPath.empty() && unZipDirecotyPath.back() == '\\') unZipDirecotyPath.pop_back();
    try {
        engine::zip::ZipReader archive(zipDirectoryPath,
                                       Password.empty() ? std::nullopt : std::optional<std::string>(Password));
        std::error_code ec;
        const auto& entries = archive.entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string& name = entries[i].name;
            if (EscapesTarget(name)) continue;
            const size_t slash = name.rfind('/');
            const std::string dirPart = slash == std::string::npos ? "" : name.substr(0, slash);
            const std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);
            if (!dirPart.empty()) fs::create_directories(unZipDirecotyPath + "/" + dirPart, ec);
            if (filePart.empty()) continue;
            if (entries[i].compressedSize == 0) break;  // an empty entry ends the archive
            fs::create_directories(unZipDirecotyPath, ec);
            engine::zip::ZipEntryStream entry = archive.Open(i);
            FILE* out = std::fopen((unZipDirecotyPath + "/" + name).c_str(), "wb");
            bool ok = out != nullptr;
            while (ok) {
                const size_t n = entry.Read(buffer);
                if (n == 0) break;
                ok = std::fwrite(buffer.data(), 1, n, out) == n;
            }
            if (out) std::fclose(out);
            if (!ok) break;
        }
    } catch (const engine::zip::ZipError&) {
        // The unpack ends where the archive failed; what was written stays.
    }
}

void UpdateManagrHelper::Update() {
    if (showProgress_) ComposeProgress();
    if (_managerFlag == UpdateManagerFlag::UnCompressExit) {
        std::error_code ec;
        fs::remove(mDownloadRoot + "/" + Settings::LuaPackNewAppFix + ".zip", ec);
        _managerFlag = UpdateManagerFlag::ResourcesInit;
        SetProgressMsg(Settings::unCompressExit);
        OnUpdateExitting();
    }
}

void UpdateManagrHelper::ComposeProgress() {
    KarvoSDK::UpdateManager* engineSdk = _UpdateMain ? _UpdateMain->updateManager() : nullptr;
    if (!engineSdk || _managerFlag == UpdateManagerFlag::UnCompress) {
        progressLine_ = progressMsg + engine::text::Format("{0:0.}", unCompressProgess * 100) + "%";
    } else if (progressMsg == Settings::downloading) {
        _loadingText = engine::text::Format(Settings::downloading,
                                            engine::text::Format("{0:F2}", Megabytes(engineSdk->bytesDownloaded())),
                                            engine::text::Format("{0:F2}", Megabytes(engineSdk->downloadSize())));
        progressLine_ = _loadingText;
    } else {
        progressLine_ = progressMsg + engine::text::Format("{0:0.}", engineSdk->progress() * 100) + "%";
    }
    // The line goes to the log too when it changes, at most twice a second.
    const double now = Eng().time().unscaledTime();
    if (progressLine_ != loggedLine_ && (progressMsg != loggedMsg_ || now - loggedAt_ >= 0.5)) {
        Debug("Progress: " + progressLine_);
        loggedLine_ = progressLine_;
        loggedMsg_ = progressMsg;
        loggedAt_ = now;
    }
    if (auto label = text()) label->SetText(progressLine_);
    if (auto bar = slider(); bar && engineSdk) bar->SetValueWithoutNotify(engineSdk->progress());
}

void UpdateManagrHelper::OnUpdateExitting() {
    SetProgressMsg(Settings::loadingResource);
    if (exited_) return;
    exited_ = true;
    if (onUpdateExit.ListenerCount() > 0) onUpdateExit.Invoke();
}

void UpdateManagrHelper::OnVersionChecked(const std::string& parentVersion, const std::string& currentVersion,
                                          bool needUpdates, const std::string& urls) {
    Debug("version check: parent " + parentVersion + ", current " + currentVersion +
          (needUpdates ? ", update needed from " + urls : ", no update needed"));
    if (!needUpdates) {
        OnUpdateManagerCallEnd();
        return;
    }
    mRuningUpdates = true;
    if (!sceneObject().GetComponent<UpdateLogic>()) {
        _UpdateMain = sceneObject().AddComponent<UpdateLogic>();
        std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
        _UpdateMain->onUpdateEvenet.AddListener([self](EventId id, KarvoSDK::UpdateManager* m) {
            if (auto me = self.lock(); me && me->IsAlive()) me->OnUpdateEvenet(id, m);
        });
    }
    if (_UpdateMain) _UpdateMain->StartInitializes(urls);
}

void UpdateManagrHelper::OnUpdateEvenet(EventId id, KarvoSDK::UpdateManager* m) {
    Debug(std::string("Event ") + KarvoSDK::EventIdName(id));
    switch (id) {
        case EventId::DownloadCheck:
            SetProgressMsg(Settings::checking);
            showProgress_ = true;
            break;
        case EventId::DownloadUptodate:
            showProgress_ = false;
            SetProgressMsg(Settings::upToData);
            OnUpdateManagerCallEnd();
            break;
        case EventId::DownloadReady:
            if (repair_) break;
            showProgress_ = false;
            if (_UpdateMain) _UpdateMain->SetUpdatesAvailable(true);
            SetProgressMsg("Download: " + engine::text::Format("{0:F2}", Megabytes(m->bytesDownloaded())) + "/" +
                           engine::text::Format("{0:F2}", Megabytes(m->downloadSize())) + " MBytes");
            if (Eng().application().internetReachability() ==
                engine::NetworkReachability::ReachableViaCarrierDataNetwork) {
                m->SetControlFlag(KarvoSDK::ControlFlag::Wait);
                mobileDataQuestion_ = engine::text::Format(
                    Settings::updateConfirm, engine::text::Format("{0:F0}", Megabytes(m->downloadSize())));
                Debug(mobileDataQuestion_);
                if (settings.mobileData == MobileDataAnswer::Allow) {
                    Debug("mobile data: allowed by the run's settings");
                    _UpdateMain->CtrlContinue();
                } else if (settings.mobileData == MobileDataAnswer::Deny) {
                    Debug("mobile data: declined by the run's settings");
                    _UpdateMain->CtrlQuit();
                }
            }
            break;
        case EventId::DownloadFinished:
            if (_UpdateMain && _UpdateMain->downloadBackground()) break;
            m->SetVerifyMode(KarvoSDK::VerifyMode::Relaxed);
            m->StartApplyUpdate();
            SetProgressMsg(Settings::downFinshined);
            break;
        case EventId::ApplyCheck:
            SetProgressMsg(Settings::applyCheck);
            showProgress_ = true;
            break;
        case EventId::ApplyReady:
            showProgress_ = false;
            break;
        case EventId::ApplyFinished:
            OnUpdateManagerCallEnd();
            break;
        case EventId::ApplyFailed:
            if (repair_) {
                // The repair pass failed as well: keep what the overlay holds.
                GiveUpUpdate("the apply phase failed again: " + m->errorMessage());
                break;
            }
            if (_UpdateMain) {
                _UpdateMain->InitVariables();
                _UpdateMain->SetPlayAfterApplied(true);
            }
            repair_ = true;
            m->ClearApplyFlag();
            m->SetVerifyMode(KarvoSDK::VerifyMode::Strict);
            if (_UpdateMain) _UpdateMain->DownLoadBegain();
            break;
        case EventId::DownloadFailed:
            GiveUpUpdate("the download failed: " + m->errorMessage());
            break;
        case EventId::Quit:
            GiveUpUpdate(mobileDataQuestion_.empty() ? "the update was stopped" : "mobile data was declined");
            break;
        case EventId::TransferBegin:
            SetProgressMsg(Settings::downloading);
            showProgress_ = true;
            break;
        case EventId::TransferEnd:
            SetProgressMsg(Settings::downFinshined);
            showProgress_ = false;
            break;
        case EventId::PatchBegin:
            SetProgressMsg(Settings::patchBegin);
            showProgress_ = true;
            break;
        case EventId::PatchEnd:
            SetProgressMsg(Settings::patchEnd);
            showProgress_ = false;
            break;
        case EventId::FailedRequests:
            m->SetControlFlag(KarvoSDK::ControlFlag::Wait);
            break;
        default:
            break;
    }
}

std::string UpdateManagrHelper::GetVersionUrl() {
    std::string base = settings.versionCheckUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? "" : base + "/VersionsCheck/Android";
}

void UpdateManagrHelper::CurrentVersionCheck(VersionCheckCallback callback) {
    const std::string url = GetVersionUrl();
    if (url.empty()) {
        // No version check configured: ask the content server itself, which answers
        // "up to date" when nothing changed.
        callback("", "", true, settings.contentUrl);
        return;
    }
    auto request = engine::web::WebRequest::Get(url);
    request->SetTimeout(30);
    auto op = request->Send();
    op->completed.AddListener([callback, request, url](engine::AsyncOperation&) {
        const std::string stored = GetPreAppVersion();
        if (request->result() != engine::web::WebResult::Success || request->responseCode() != 200) {
            LevelPrint::WarningMsg(
                "version check " + url + " failed: " +
                (request->error().empty() ? "status " + std::to_string(request->responseCode()) : request->error()));
            callback(stored, stored, false, "");
            return;
        }
        try {
            const auto answer = nlohmann::json::parse(request->text());
            const std::string current = answer.value("currentVersion", std::string());
            const std::string parent = answer.value("parentVersion", stored);
            const bool need = answer.contains("needUpdates") ? answer.at("needUpdates").get<bool>() : current != stored;
            const std::string base = answer.value("url", settings.contentUrl);
            if (need && !HotUpdateSettings::IsAcceptedAddress(base, settings.allowInsecureContent)) {
                LevelPrint::ErrorMsg("version check " + url + " names the content address \"" + base +
                                     "\", which is not https:// (or loopback); no update");
                callback(parent, current, false, "");
                return;
            }
            callback(parent, current, need, base);
        } catch (const std::exception& e) {
            LevelPrint::WarningMsg("version check " + url +
                                   " gave an answer that is not the expected JSON: " + e.what());
            callback(stored, stored, false, "");
        }
    });
}
