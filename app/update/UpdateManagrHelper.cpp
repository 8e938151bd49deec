/*
 * Brings the Lua scripts up to date at start-up and then raises onUpdateExit once. OnEnable starts
 * the chain: StartUpdate asks for the version, OnVersionChecked starts the SDK, OnUpdateEvenet
 * follows its events, and OnUpdateManagerCallEnd unpacks either the staged archive or the packaged
 * one into mWriteRoot. Problems on the way are logged and lead on to the scripts already on the
 * device. The stored content version links one start to the next, so it is written after the
 * unpacked folder is in place. Update performs the last step, one frame after UnpackFinished.
 */
#include "app/update/UpdateManagrHelper.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string_view>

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
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/FileStream.h"
#include "platform/zip/ZipReader.h"
#include "update/android/APKFileSystem.h"
#include "update/karvo/Settings.h"

namespace fs = std::filesystem;
using Karvo::Settings;
using KarvoSDK::EventId;

namespace {

engine::Engine& Eng() { return engine::Engine::Current(); }

void Debug(const std::string& text) { LevelPrint::DebugMsg(text); }

// Folds "." and ".." by text alone, so the path need not exist yet and symbolic links stay
// unresolved.
std::string FullPath(const std::string& path) { return fs::absolute(fs::path(path)).lexically_normal().string(); }

// The factor is 1/1024, applied twice: 5242880 bytes give 5.0.
float Megabytes(int64_t bytes) { return static_cast<float>(bytes) * 0.0009765625f * 0.0009765625f; }

// Whether an entry name is absolute or climbs out of the folder it is unpacked into.
bool EscapesTarget(const std::string& name) {
    // Both slashes count as separators throughout, because an entry name may use either. An empty
    // name is refused as well.
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    if (name.size() > 1 && name[1] == ':') return true;  // a drive letter
    size_t start = 0;
    // Whole segments are compared: "a/../b" is refused at its second segment, while "a..b/c"
    // passes. After the last segment `start` becomes size + 1, which ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

constexpr std::string_view kJarPrefix = "jar:file://";

// The package and entry of "jar:file://<package>!/<entry>"; nothing for another address.
struct JarAddress {
    std::string package, entry;
};
std::optional<JarAddress> SplitJarAddress(const std::string& address) {
    const size_t bang = address.find("!/");
    if (!address.starts_with(kJarPrefix) || bang == std::string::npos) return std::nullopt;
    return JarAddress{address.substr(kJarPrefix.size(), bang - kJarPrefix.size()), address.substr(bang + 2)};
}

// Reads "jar:file://<package>!/<entry>" (the package zip) or a plain path completely; empty
// when it cannot be read.
std::string ReadPackaged(const std::string& address) {
    // Failure and an empty file look the same to the caller, which treats both as having no
    // archive. An exception is logged here, since the return value carries no reason.
    try {
        if (address.starts_with(kJarPrefix)) {
            const auto jar = SplitJarAddress(address);
            if (!jar) return "";
            engine::zip::ZipReader package(jar->package);
            return package.ReadText(jar->entry);
        }
        std::ifstream in(address, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception& e) {
        Debug(std::string("the packaged script archive cannot be read: ") + e.what());
        return "";
    }
}

// Where the archive at "jar:file://<package>!/assets/<folder>/<name>" lies in the package when
// the package stores it uncompressed (as the packer does): it is then read in place. Null when
// it is compressed, elsewhere, or the package cannot be indexed (it is then copied out).
struct PackageWindow {
    std::string package;
    uint64_t start = 0;
    uint64_t size = 0;
};
// The entry "assets/bundles/a.zip" has its last slash at 14, so the folder is the 7 characters
// from position 7, "bundles", and the name is "a.zip". For "assets/a.zip" the slash is at 6, less
// than 7, and the result is null.
std::optional<PackageWindow> StoredInPackage(const std::string& address) {
    const std::string assets = "assets/";
    const auto jar = SplitJarAddress(address);
    if (!jar) return std::nullopt;
    const std::string& entry = jar->entry;
    const size_t slash = entry.rfind('/');
    if (!entry.starts_with(assets) || slash == std::string::npos || slash < assets.size()) return std::nullopt;
    try {
        PackageWindow window{jar->package};
        KarvoSDK::Android::APKFileSystem apk(window.package, entry.substr(assets.size(), slash - assets.size()));
        const std::string name = entry.substr(slash + 1);
        // Not found in the index means the in-place route is closed; the caller then copies the
        // archive out.
        if (!apk.Exists(name)) return std::nullopt;
        const KarvoSDK::Android::FileInfo& at = apk.Locate(name);
        window.start = static_cast<uint64_t>(at.start);
        window.size = static_cast<uint64_t>(at.size);
        return window;
    } catch (const std::exception& e) {
        Debug(std::string("the package cannot be indexed, the script archive is copied out of it: ") + e.what());
        return std::nullopt;
    }
}

// Leaves an empty folder behind, not a missing one. Errors are dropped at this point; a folder
// that could not be made shows up when files are written into it.
void RemoveFolder(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    fs::create_directories(path, ec);
}

// Puts the complete folder `staging` in the place of `target` by renames: the old folder is
// moved aside, the new one moved in, the old one removed. Stopped anywhere, `target` is the
// old folder, missing, or the new one; never a mix. The same holds across a power loss: the
// new files and folders reach the device before the renames (one file system flush for the
// whole tree rather than one per file), and the renames before this returns, so the content
// version stored after it never names a folder whose files the device has not got.
bool SwapFolderIn(const std::string& staging, const std::string& target, std::string& error) {
    const std::string aside = target + ".old";
    const std::string parent = fs::path(target).parent_path().string();
    try {
        engine::io::Directory::FlushFileSystem(staging);
        std::error_code ec;
        // A leftover from an earlier, interrupted swap would otherwise stand in the way of the
        // rename below.
        fs::remove_all(aside, ec);
        // On a first start there is no target to move aside. `ec` carries over to the next line,
        // so the new folder is moved in only when this step succeeded.
        if (fs::exists(target, ec)) fs::rename(target, aside, ec);
        if (!ec) fs::rename(staging, target, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        engine::io::Directory::Flush(parent);
        // The result is ignored because the swap is already complete; a remaining ".old" folder is
        // removed by the next swap.
        fs::remove_all(aside, ec);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace

void UpdateManagrHelper::SetProgressMsg(const std::string& text) {
    // Compared before the assignment, so setting the same text again adds no log line.
    if (text != progressMsg) Debug("Loading: " + text);
    progressMsg = text;
}

std::shared_ptr<engine::ui::Slider> UpdateManagrHelper::slider() {
    // The search runs once, even when the panel is not found. Weak pointers are kept, so the panel
    // can be destroyed while this component lives on; callers then get null and must check for it.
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
    // Called for its lookup, which fills text_ too; the returned slider is not needed.
    slider();
    return text_.lock();
}

HotUpdateSettings& UpdateManagrHelper::settings() {
    return engine::EngineServices::OfCurrent().Get<HotUpdateSettings>();
}

// StartUpdate reads this copy, so it has to be set before the first OnEnable.
void UpdateManagrHelper::Awake() { useHotUpdate = settings().useHotUpdate; }

void UpdateManagrHelper::OnEnable() {
    // Disabling and enabling the component again must not start a second update.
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
    // Must come last: without a network or hot update this call runs straight through to the
    // unpacking, which needs the folders set above.
    StartUpdate();
}

void UpdateManagrHelper::StartUpdate() {
    const auto& app = Eng().application();
    // Off mobile platforms nothing is unpacked and the exit is raised at once. On mobile, hot
    // update being off skips only the download; the archive step still runs.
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
    // The answer may arrive after this component is gone. A weak pointer neither keeps it alive
    // nor dangles, and IsAlive covers an object that is still referenced but already destroyed in
    // the scene.
    std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
    CurrentVersionCheck(
        [self](const std::string& parent, const std::string& current, bool need, const std::string& urls) {
            if (auto me = self.lock(); me && me->IsAlive()) me->OnVersionChecked(parent, current, need, urls);
        });
}

// Giving up the download still goes through the archive step, because a first start has no scripts
// until the packaged archive is unpacked.
void UpdateManagrHelper::GiveUpUpdate(const std::string& why) {
    LevelPrint::WarningMsg("hot update skipped (" + why + "); the scripts start with the content on the device");
    OnUpdateManagerCallEnd();
}

std::string UpdateManagrHelper::PackagedArchive() const {
    // "bundles/" is appended without a separator, so AppContentPath has to end with one.
    return Pevrin::Util::AppContentPath() + "bundles/" + Settings::LuaPackNewAppFix + ".zip";
}

void UpdateManagrHelper::OnUpdateManagerCallEnd() {
    Debug("OnUpdateManagerCallEnd start...");
    // From here on ComposeProgress shows the unpacking progress and no longer that of the SDK.
    _managerFlag = UpdateManagerFlag::UnCompress;
    const std::string staged = FullPath(mDownloadRoot + "/" + Settings::LuaPackNewAppFix + ".zip");
    std::error_code ec;
    // A staged archive takes precedence over the packaged one and is unpacked without comparing
    // versions. It can also be left from an earlier start that could not record its version.
    if (fs::exists(staged, ec)) {
        Debug(engine::text::Format("Download zip exists,unCompress it .{0}", staged));
        if (!UnpackInto(staged, OpenArchiveFile(staged))) {
            KeepOldScripts(staged);
            return;
        }
        RecordContentVersion(staged);
        return;
    }
    std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
    GetAppVersion([self](const std::string& appVer, const std::string& resVer, bool needsNew) {
        if (auto me = self.lock(); me && me->IsAlive()) me->OnVersion(appVer, resVer, needsNew);
    });
}

void UpdateManagrHelper::RecordContentVersion(const std::string& staged) {
    // The scripts just unpacked belong to the content version the update brought. Remembering
    // it keeps the next start from taking the version change for a new install and unpacking
    // the package's older archive over them; so the staged archive is deleted only once the
    // version is stored, and kept (to be unpacked again next start) when it cannot be.
    auto keep = [staged](const std::string& why) {
        LevelPrint::WarningMsg("the updated content version is unknown (" + why + "); the staged archive " + staged +
                               " is kept and unpacked again at the next start");
    };
    if (!buildConfigLoader) {
        // These failure paths call OnUpdateExitting directly and not UnpackFinished, because the
        // state UnpackFinished sets makes Update delete the staged archive.
        keep("the host has no build configuration loader");
        OnUpdateExitting();
        return;
    }
    std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
    buildConfigLoader(
        _versionTextUrl,
        [self, keep](Pevrin::BuildConfigMapPtr map) {
            auto me = self.lock();
            if (!me || !me->IsAlive()) return;
            const std::string resVer = Pevrin::Util::GetValueInBuildConfig<std::string>(map, "resVer");
            if (resVer.empty()) {
                keep("the build configuration has no \"resVer\"");
                me->OnUpdateExitting();
                return;
            }
            // The order matters: UnpackFinished leads to the deletion of the staged archive in the
            // next Update, so the version has to be stored by then.
            SetPreAppVersion(resVer);
            me->UnpackFinished();
        },
        [self, keep](const std::string& error) {
            keep(error);
            if (auto me = self.lock(); me && me->IsAlive()) me->OnUpdateExitting();
        });
}

void UpdateManagrHelper::GetAppVersion(VersionCallback callback) {
    // With "1.2" stored, a build at "1.3" gives "UpdateNow" and true, and a build at "1.2" gives
    // "Common" and false. Nothing stored counts as a first start. The version is compared as text
    // for equality, so an older one also triggers unpacking.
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
        // Passing the stored version as resVer means that OnVersion writes the same value back
        // after unpacking, which leaves the next comparison unchanged.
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

// An empty text stands for "nothing stored yet", which GetAppVersion takes as a first start.
std::string UpdateManagrHelper::GetPreAppVersion() { return Eng().settings().GetString(APP_VERSION_KEY, ""); }

void UpdateManagrHelper::SetPreAppVersion(const std::string& appVersion) {
    Eng().settings().SetString(APP_VERSION_KEY, appVersion);
}

void UpdateManagrHelper::OnVersion(const std::string&, const std::string& resVer, bool needsNew) {
    mRuningUpdates = needsNew;
    std::error_code ec;
    // An equal version is not enough: if the scripts folder has been deleted, the archive is
    // unpacked again.
    if (!needsNew && fs::is_directory(mWriteRoot, ec)) {
        Debug(engine::text::Format("unCompress dir exists .{0}", mWriteRoot));
        OnUpdateExitting();
        return;
    }
    std::string source = PackagedArchive();
    Debug(engine::text::Format("Download zip not exists,unCompress from streammingAssets .{0}", source));
    ArchiveOpener open = OpenArchiveFile(source);
    // On Android the archive is itself an entry of the package zip, so it needs either a window
    // into the package or a copy; elsewhere it is an ordinary file.
    if (Eng().application().platform() == engine::RuntimePlatform::Android) {
        // Stored in the package, the archive is unpacked in place: no copy of it is written.
        if (auto window = StoredInPackage(source)) {
            // `source` is captured by reference, which holds because `open` is called inside
            // UnpackInto below, while `source` still exists and is unchanged on this branch. The
            // window is copied, as its optional ends with the if.
            open = [window = *window, &source](const std::optional<std::string>& password) {
                return engine::zip::ZipReader::InWindow(window.package, window.start, window.size, source, password);
            };
        } else {
            source = CopyOutOfPackage(source);
            if (source.empty()) {
                // `source` is empty by now, so the message names the packaged address again.
                KeepOldScripts(PackagedArchive());
                return;
            }
            open = OpenArchiveFile(source);
        }
    }
    if (!UnpackInto(source, open)) {
        KeepOldScripts(source);
        return;
    }
    // Stored only now that every entry is in place: a start that was cut short stored
    // nothing, so the next one unpacks again.
    SetPreAppVersion(resVer);
    UnpackFinished();
}

std::string UpdateManagrHelper::CopyOutOfPackage(const std::string& address) {
    // The archive lies inside the package zip: copy it out before unpacking.
    const std::string bytes = ReadPackaged(address);
    // An empty result is the failure signal for OnVersion; the stored version then stays as it
    // was.
    if (bytes.empty()) return "";
    const std::string zipDir = Eng().application().persistentDataPath() + "/Zip/";
    // Also clears out a copy left by an earlier start before the new one is written.
    RemoveFolder(zipDir);
    const std::string copy = FullPath(zipDir + Settings::LuaPackNewAppFix + ".zip");
    try {
        engine::io::File::WriteAllBytes(copy, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        LevelPrint::ErrorMsg("the script archive cannot be copied out of the package to " + copy + ": " + e.what() +
                             " (is the data directory writable and not full?)");
        return "";
    }
    return copy;
}

bool UpdateManagrHelper::UnpackInto(const std::string& source, const ArchiveOpener& open) {
    // Unpacked beside the live folder and swapped in when complete, so the scripts folder
    // always holds one whole archive (or the old scripts) whenever the process is stopped.
    const std::string staging = mWriteRoot + ".unpacking";
    // The suffix makes the staging folder a sibling of the live one, which is what lets a rename
    // move it. Emptying it first keeps files of an interrupted attempt from ending up among the
    // new scripts.
    RemoveFolder(staging);
    Debug(engine::text::Format("unCompress {0} into {1}", source, mWriteRoot));
    if (!UnZip(open, source, staging, AppClientDefineConst::LuaPackAppFixPassWorld())) {
        std::error_code ec;
        // A failed archive leaves partial files only in staging; the live folder has not been
        // touched yet.
        fs::remove_all(staging, ec);
        return false;
    }
    std::string error;
    // If the swap fails, staging is left behind and the next attempt empties it.
    if (!SwapFolderIn(staging, mWriteRoot, error)) {
        LevelPrint::ErrorMsg("the unpacked scripts cannot be moved into " + mWriteRoot + ": " + error);
        return false;
    }
    return true;
}

// Only marks the end: the next Update deletes the staged archive and raises the exit, so the
// unpacking text gets a frame on the label first.
void UpdateManagrHelper::UnpackFinished() {
    _managerFlag = UpdateManagerFlag::UnCompressExit;
    SetProgressMsg(Settings::unCompress);
    showProgress_ = true;
}

// The start goes on after a failed unpacking. Since no version is stored on this path, the next
// start makes the same decision again.
void UpdateManagrHelper::KeepOldScripts(const std::string& source) {
    LevelPrint::ErrorMsg("the scripts were not updated from " + source +
                         "; the content version is not stored and the next start tries again");
    OnUpdateExitting();
}

bool UpdateManagrHelper::UnZipDirectory(const std::string& zipDirectoryPath, std::string unZipDirecotyPath,
                                        const std::string& Password) {
    return UnZip(OpenArchiveFile(zipDirectoryPath), zipDirectoryPath, std::move(unZipDirecotyPath), Password);
}

UpdateManagrHelper::ArchiveOpener UpdateManagrHelper::OpenArchiveFile(const std::string& path) {
    // Opening is put off until UnZip calls this inside its try block, so a missing or damaged
    // archive is logged there and becomes a false result. The path is copied because the opener
    // can outlive the argument.
    return [path](const std::optional<std::string>& password) { return engine::zip::ZipReader(path, password); };
}

bool UpdateManagrHelper::UnZip(const ArchiveOpener& open, const std::string& zipDirectoryPath,
                               std::string unZipDirecotyPath, const std::string& Password) {
    while (!unZipDirecotyPath.empty() && unZipDirecotyPath.back() == '\\') unZipDirecotyPath.pop_back();
    std::string current;  // the entry being unpacked, for the error line
    try {
        // An empty password means none was set, and the archive is then opened without one.
        engine::zip::ZipReader archive = open(Password.empty() ? std::nullopt : std::optional<std::string>(Password));
        const auto& entries = archive.entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            const engine::zip::ZipEntry& entry = entries[i];
            current = entry.name;
            // Checked before any folder is created, so such an entry leaves no trace on disk; the
            // rest of the archive is still unpacked.
            if (EscapesTarget(entry.name)) {
                LevelPrint::WarningMsg("entry '" + entry.name + "' of the script archive " + zipDirectoryPath +
                                       " leaves the scripts folder; skipped");
                continue;
            }
            // "lua/ui/Main.lua" splits into "lua/ui" and "Main.lua". A name ending in a slash,
            // such as "lua/ui/", has an empty file part: its folder is created and the loop moves
            // on.
            const size_t slash = entry.name.rfind('/');
            const std::string dirPart = slash == std::string::npos ? "" : entry.name.substr(0, slash);
            const std::string filePart = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
            if (!dirPart.empty()) engine::io::Directory::CreateDirectory(unZipDirecotyPath + "/" + dirPart);
            if (filePart.empty()) continue;
            if (entry.compressedSize == 0) break;  // an empty entry ends the archive
            // With a password set, a plain entry stops the whole unpacking, so content that the
            // password does not cover is not installed.
            if (!Password.empty() && !entry.encrypted)
                throw engine::zip::ZipError("entry '" + entry.name + "' of the script archive " + zipDirectoryPath +
                                            " is not encrypted, though an archive password is set: the archive was "
                                            "not built with secrets.scriptArchivePassword; rebuild it with it");
            // An entry without a folder part has not created the target yet, so it is made here.
            engine::io::Directory::CreateDirectory(unZipDirecotyPath);
            CopyEntry(archive.Open(i), unZipDirecotyPath + "/" + entry.name);
        }
        return true;
    } catch (const engine::zip::ZipError& e) {
        // ZipError has its own handler ahead of the general one, since its text already describes
        // the problem. The settings hint is added only when that text begins with "wrong
        // password".
        LevelPrint::ErrorMsg(std::string(e.what()) +
                             (std::string_view(e.what()).starts_with("wrong password")
                                  ? " (check secrets.scriptArchivePassword in the host settings)"
                                  : ""));
    } catch (const std::exception& e) {
        // `current` tells which entry failed; it is empty when the archive could not even be
        // opened.
        LevelPrint::ErrorMsg("entry '" + current + "' of the script archive " + zipDirectoryPath +
                             " cannot be unpacked into " + unZipDirecotyPath + ": " + e.what());
    }
    return false;
}

void UpdateManagrHelper::CopyEntry(engine::zip::ZipEntryStream entry, const std::string& path) {
    engine::io::FileStream out(path, engine::io::FileMode::Create, engine::io::FileAccess::Write);
    // Copies piece by piece through the member buffer, so memory use does not grow with the
    // entry's size. A read of 0 bytes marks the end. Because the buffer is shared, two copies must
    // not overlap.
    for (;;) {
        const size_t n = entry.Read(buffer);
        if (n == 0) break;
        out.Write(std::span<const uint8_t>(buffer.data(), n));
    }
    out.Close();
}

void UpdateManagrHelper::Update() {
    // Drawn before the state change below, so the text set by UnpackFinished is shown once before
    // the exit replaces it.
    if (showProgress_) ComposeProgress();
    if (_managerFlag == UpdateManagerFlag::UnCompressExit) {
        std::error_code ec;
        // The archive has been unpacked by now; without a staged one this does nothing. A failed
        // deletion is ignored, and the next start would then unpack the archive again.
        fs::remove(mDownloadRoot + "/" + Settings::LuaPackNewAppFix + ".zip", ec);
        // Moving on to the next state makes this block run once.
        _managerFlag = UpdateManagerFlag::ResourcesInit;
        // OnUpdateExitting replaces this text straight away, so it reaches the log but not the
        // label.
        SetProgressMsg(Settings::unCompressExit);
        OnUpdateExitting();
    }
}

void UpdateManagrHelper::ComposeProgress() {
    KarvoSDK::UpdateManager* engineSdk = _UpdateMain ? _UpdateMain->updateManager() : nullptr;
    // There is no SDK when the update was skipped, so the unpacking progress is shown. A fraction
    // of 0.42 appears as "42%".
    if (!engineSdk || _managerFlag == UpdateManagerFlag::UnCompress) {
        progressLine_ = progressMsg + engine::text::Format("{0:0.}", unCompressProgess * 100) + "%";
    } else if (progressMsg == Settings::downloading) {
        // progressMsg holds the unfilled template here, which is why it can be compared with
        // Settings::downloading; the two sizes are filled in anew on each call.
        _loadingText = engine::text::Format(Settings::downloading,
                                            engine::text::Format("{0:F2}", Megabytes(engineSdk->bytesDownloaded())),
                                            engine::text::Format("{0:F2}", Megabytes(engineSdk->downloadSize())));
        progressLine_ = _loadingText;
    } else {
        progressLine_ = progressMsg + engine::text::Format("{0:0.}", engineSdk->progress() * 100) + "%";
    }
    // The line goes to the log too when it changes, at most twice a second.
    const double now = Eng().time().unscaledTime();
    // A new progressMsg is logged at once; only changed numbers under the same message wait for
    // the half second.
    if (progressLine_ != loggedLine_ && (progressMsg != loggedMsg_ || now - loggedAt_ >= 0.5)) {
        Debug("Progress: " + progressLine_);
        loggedLine_ = progressLine_;
        loggedMsg_ = progressMsg;
        loggedAt_ = now;
    }
    if (auto label = text()) label->SetText(progressLine_);
    // The bar keeps its value until the SDK exists. Setting it without a notification keeps
    // listeners from taking progress for user input.
    if (auto bar = slider(); bar && engineSdk) bar->SetValueWithoutNotify(engineSdk->progress());
}

void UpdateManagrHelper::OnUpdateExitting() {
    SetProgressMsg(Settings::loadingResource);
    if (exited_) return;
    // Several paths can end here, and only the first raises the event. The flag is set before the
    // call, so a listener that leads back here does not raise it again.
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
    // The listener is added together with the component, so a second answer does not make every
    // event arrive twice. It is in place before StartInitializes, which may already raise events.
    if (!sceneObject().GetComponent<UpdateLogic>()) {
        _UpdateMain = sceneObject().AddComponent<UpdateLogic>();
        std::weak_ptr<UpdateManagrHelper> self = std::static_pointer_cast<UpdateManagrHelper>(shared_from_this());
        _UpdateMain->onUpdateEvenet.AddListener([self](EventId id, KarvoSDK::UpdateManager* m) {
            if (auto me = self.lock(); me && me->IsAlive()) me->OnUpdateEvenet(id, m);
        });
    }
    if (_UpdateMain) {
        // Comes before StartInitializes, which passes the keys on when it creates the manager.
        _UpdateMain->SetPublicKeys(settings().publicKeys);
        _UpdateMain->StartInitializes(urls);
    }
}

namespace {
// Events that only change the loading text and whether the progress bar shows.
struct ProgressStep {
    EventId id;
    const std::string& text;
    // False stops ComposeProgress, and the label then keeps its last line.
    bool showProgress;
};
// Begin and check events turn the display on, end events turn it off.
const ProgressStep kProgressSteps[] = {
    {EventId::DownloadCheck, Settings::checking, true},    {EventId::ApplyCheck, Settings::applyCheck, true},
    {EventId::TransferBegin, Settings::downloading, true}, {EventId::TransferEnd, Settings::downFinshined, false},
    {EventId::PatchBegin, Settings::patchBegin, true},     {EventId::PatchEnd, Settings::patchEnd, false},
};
}  // namespace

void UpdateManagrHelper::OnUpdateEvenet(EventId id, KarvoSDK::UpdateManager* m) {
    Debug(std::string("Event ") + KarvoSDK::EventIdName(id));
    // The table is searched first; an event found there does not reach the switch, so an event
    // that also needs an action belongs in the switch and not in the table.
    for (const ProgressStep& step : kProgressSteps) {
        if (step.id != id) continue;
        SetProgressMsg(step.text);
        showProgress_ = step.showProgress;
        return;
    }
    switch (id) {
        case EventId::DownloadUptodate:
            showProgress_ = false;
            SetProgressMsg(Settings::upToData);
            // Up to date still leads to the archive step: the scripts folder may be missing, or an
            // earlier staged archive may be waiting.
            OnUpdateManagerCallEnd();
            break;
        case EventId::DownloadReady:
            OnDownloadReady(m);
            break;
        case EventId::DownloadFinished:
            // A background download stops here without applying. Otherwise the verify mode is set
            // before StartApplyUpdate, so it holds for that apply phase.
            if (_UpdateMain && _UpdateMain->downloadBackground()) break;
            m->SetVerifyMode(KarvoSDK::VerifyMode::Relaxed);
            m->StartApplyUpdate();
            SetProgressMsg(Settings::downFinshined);
            break;
        case EventId::ApplyReady:
            showProgress_ = false;
            break;
        case EventId::ApplyFinished:
            OnUpdateManagerCallEnd();
            break;
        case EventId::ApplyFailed:
            OnApplyFailed(m);
            break;
        case EventId::DownloadFailed:
            GiveUpUpdate("the download failed: " + m->errorMessage());
            break;
        case EventId::Quit:
            GiveUpUpdate(mobileDataQuestion_.empty() ? "the update was stopped" : "mobile data was declined");
            break;
        case EventId::FailedRequests:
            // Failed requests put the SDK on hold instead of ending the update.
            m->SetControlFlag(KarvoSDK::ControlFlag::Wait);
            break;
        default:
            break;
    }
}

void UpdateManagrHelper::OnDownloadReady(KarvoSDK::UpdateManager* m) {
    // In the repair pass the sizes are not announced and the mobile data question is not asked a
    // second time.
    if (repair_) return;
    showProgress_ = false;
    // Until this is set, the Play, PlayAndDownload and UpdateAndPlay controls of UpdateLogic do
    // nothing.
    if (_UpdateMain) _UpdateMain->SetUpdatesAvailable(true);
    SetProgressMsg("Download: " + engine::text::Format("{0:F2}", Megabytes(m->bytesDownloaded())) + "/" +
                   engine::text::Format("{0:F2}", Megabytes(m->downloadSize())) + " MBytes");
    if (Eng().application().internetReachability() != engine::NetworkReachability::ReachableViaCarrierDataNetwork)
        return;
    // On mobile data the player is asked first; a run's settings may answer for them.
    m->SetControlFlag(KarvoSDK::ControlFlag::Wait);
    // Rounded to whole megabytes: 12900000 bytes appear as "12". The text is kept because the Quit
    // event later uses it to word its reason.
    mobileDataQuestion_ =
        engine::text::Format(Settings::updateConfirm, engine::text::Format("{0:F0}", Megabytes(m->downloadSize())));
    Debug(mobileDataQuestion_);
    // With Ask neither branch runs, and the control flag stays at Wait until one of the controls
    // changes it.
    if (settings().mobileData == MobileDataAnswer::Allow) {
        Debug("mobile data: allowed by the run's settings");
        _UpdateMain->CtrlContinue();
    } else if (settings().mobileData == MobileDataAnswer::Deny) {
        Debug("mobile data: declined by the run's settings");
        _UpdateMain->CtrlQuit();
    }
}

void UpdateManagrHelper::OnApplyFailed(KarvoSDK::UpdateManager* m) {
    // repair_ is not reset here, so a second failure ends the update and cannot start an endless
    // series of downloads.
    if (repair_) {
        // The repair pass failed as well: keep what the overlay holds.
        GiveUpUpdate("the apply phase failed again: " + m->errorMessage());
        return;
    }
    // One repair pass: download again with every staged and overlay file checked.
    if (_UpdateMain) {
        // Clears downloadBackground, which would keep the repaired download from being applied. It
        // also clears playAfterApplied, so that flag is set afterwards.
        _UpdateMain->InitVariables();
        _UpdateMain->SetPlayAfterApplied(true);
    }
    repair_ = true;
    // A flag left standing would send the next StartInitializes into the apply phase that has just
    // failed.
    m->ClearApplyFlag();
    // Strict holds for the renewed download; the DownloadFinished event switches to Relaxed before
    // applying.
    m->SetVerifyMode(KarvoSDK::VerifyMode::Strict);
    if (_UpdateMain) _UpdateMain->DownLoadBegain();
}

UpdateManagrHelper::VersionAnswer UpdateManagrHelper::ParseVersionAnswer(const std::string& text,
                                                                         const std::string& stored,
                                                                         const std::string& contentUrl) {
    const auto json = nlohmann::json::parse(text);  // throws, naming the position
    if (!json.is_object()) throw std::runtime_error("the answer is not a JSON object");
    // An absent member takes the fallback, but one that is present with another type, null
    // included, is an error.
    auto textMember = [&json](const char* name, const std::string& fallback) {
        if (!json.contains(name)) return fallback;
        if (!json.at(name).is_string()) throw std::runtime_error(std::string("\"") + name + "\" is not a text");
        return json.at(name).get<std::string>();
    };
    VersionAnswer answer;
    answer.currentVersion = textMember("currentVersion", "");
    answer.parentVersion = textMember("parentVersion", stored);
    answer.url = textMember("url", contentUrl);
    // An explicit "needUpdates" wins over the comparison. With "1.4" stored, the answer
    // {"currentVersion":"1.5"} gives parent "1.4", the configured content address and true.
    if (json.contains("needUpdates")) {
        if (!json.at("needUpdates").is_boolean()) throw std::runtime_error("\"needUpdates\" is not true or false");
        answer.needUpdates = json.at("needUpdates").get<bool>();
    } else {
        answer.needUpdates = answer.currentVersion != stored;
    }
    return answer;
}

std::string UpdateManagrHelper::GetVersionUrl() {
    std::string base = settings().versionCheckUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? "" : base + "/VersionsCheck/Android";
}

void UpdateManagrHelper::CurrentVersionCheck(VersionCheckCallback callback) {
    const std::string url = GetVersionUrl();
    if (url.empty()) {
        // No version check configured: ask the content server itself, which answers
        // "up to date" when nothing changed.
        callback("", "", true, settings().contentUrl);
        return;
    }
    auto request = engine::web::WebRequest::Get(url);
    request->SetTimeout(30);
    auto op = request->Send();
    // The listener holds the request, so its result and text are still there when the answer
    // arrives.
    op->completed.AddListener([callback, request, url](engine::AsyncOperation&) {
        const std::string stored = GetPreAppVersion();
        if (request->result() != engine::web::WebResult::Success || request->responseCode() != 200) {
            LevelPrint::WarningMsg(
                "version check " + url + " failed: " +
                (request->error().empty() ? "status " + std::to_string(request->responseCode()) : request->error()));
            // A failed check reports "no update" with the stored version on both sides, so the
            // start continues with what the device has.
            callback(stored, stored, false, "");
            return;
        }
        try {
            const VersionAnswer answer = ParseVersionAnswer(request->text(), stored, settings().contentUrl);
            const std::string& current = answer.currentVersion;
            const std::string& parent = answer.parentVersion;
            const bool need = answer.needUpdates;
            const std::string& base = answer.url;
            // This address may come from the server's answer and not from the checked settings, so
            // the same rule is applied before anything is downloaded from it. Without a needed
            // update it is not used and not checked.
            if (need && !HotUpdateSettings::IsAcceptedAddress(base, settings().allowInsecureContent)) {
                LevelPrint::ErrorMsg("version check " + url + " names the content address \"" + base +
                                     "\", which is not https:// (or loopback); no update");
                callback(parent, current, false, "");
                return;
            }
            callback(parent, current, need, base);
        } catch (const std::exception& e) {
            LevelPrint::WarningMsg("version check " + url +
                                   " gave an answer that is not the expected JSON: " + e.what());
            // Malformed JSON and members of the wrong type end up here and are treated like a
            // failed request.
            callback(stored, stored, false, "");
        }
    });
}
