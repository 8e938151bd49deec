/*
 * Prepares the host ahead of its first scene: settings are handed to the subsystems, component
 * types are registered under the names that scenes use, and a scene description is parsed from the
 * package or from built-in JSON. The settings step writes into the current engine, so an engine
 * must exist by then. Registration must come before any scene naming those components is built,
 * and it also installs two function pointers through which the update driver and the text manager
 * reach the script bridge.
 */
#include "app/AppStartup.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/bootstrap/AppClientDefineConst.h"
#include "app/bootstrap/AppMainManager.h"
#include "app/bootstrap/KeepAcrossScenes.h"
#include "app/bootstrap/LoadingUIManager.h"
#include "app/bootstrap/Privacys.h"
#include "app/bridge/LuaBehaviour.h"
#include "app/bridge/Util.h"
#include "app/update/NetSettingsReader.h"
#include "app/update/RoationTrans.h"
#include "app/update/RoationTrans2.h"
#include "app/update/RoationTrans3.h"
#include "app/update/UpdateManagrHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/text/Format.h"
#include "platform/engine/ui/UiComponents.h"
#include "platform/scroll/ScrollComponents.h"
#include "platform/zip/ZipReader.h"
#include "services/ServicesConfig.h"
#include "services/ads/AdsSettings.h"
#include "services/publisher/PublisherSettings.h"
#include "ui/InterfaceComponents.h"
#include "ui/LocalizeTextMgr.h"
#include "update/verify/SignedReleaseVerifier.h"

namespace corvane {

// Works on process-wide state: the archive password, the current engine's net settings and the hot
// update settings are overwritten by a second call. A reader that throws ends the sequence,
// leaving the steps before it applied and those after it untouched.
void ApplyHostSettings(const config::HostSettings& settings) {
    AppClientDefineConst::SetLuaPackAppFixPassWorld(settings.GetString("secrets.scriptArchivePassword"));
    engine::Engine::Current().SetNetSettings(ReadNetSettings(settings));
    services::ApplyServicesConfig(services::LoadServicesConfig(settings));
    ApplyAdsSettings(ReadAdsSettings(settings));
    ApplyPublisherSettings(ReadPublisherSettings(settings));
    UpdateManagrHelper::settings() = HotUpdateSettings::Read(settings);
    // Both warnings ask the settings stored on the line before, so they can only be decided after
    // that assignment. They are independent: one configuration may log both, and neither stops
    // start-up.
    if (UpdateManagrHelper::settings().NeedsInsecureWarning())
        engine::Engine::Current().log().Warning(
            "hot update over plain http:// off loopback (\"update.allowInsecureContent\"): downloaded content and "
            "scripts are not protected in transit; use https:// outside development");
    if (UpdateManagrHelper::settings().NeedsUnsignedWarning())
        engine::Engine::Current().log().Warning(KarvoSDK::SignedReleaseVerifier::kUnsignedWarning);
}

// DictManager.ParseText(key) through the bridge's call by name: its first value as text.
std::optional<std::string> ParseTextByScript(const std::string& key) {
    auto values = Pevrin::Util::CallMethod("DictManager", "ParseText", {engine::lua::LuaValue(key)});
    // Nothing comes back when no script host is up, when the call fails, or when the function
    // returns no values; the caller cannot tell these apart.
    if (!values || values->empty()) return std::nullopt;
    const auto& first = values->front();
    // Text is tried first so that it passes through unchanged; only a value that is not text goes
    // on to number formatting, then to the boolean words. Tables, nil and other kinds end as no
    // value.
    if (auto* s = first.AsString()) return *s;
    if (auto n = first.AsNumber()) return engine::text::Format("{0}", *n);
    if (first.type() == engine::lua::LuaValue::Type::Boolean) return *first.AsBool() ? "True" : "False";
    return std::nullopt;
}

// The strings are the "type" names looked up from scene JSON, so each must match the scenes letter
// for letter; renaming a class here does not require renaming its string.
void RegisterHostComponents() {
    UpdateManagrHelper::buildConfigLoader = &Pevrin::Util::LoadBuildConfig;
    engine::ui::RegisterComponents();
    engine::scroll::RegisterComponents();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<AppMainManager>("AppMainManager");
    r.Register<Privacys>("Privacys");
    r.Register<LoadingUIManager>("LoadingUIManager");
    r.Register<KeepAcrossScenes>("KeepAcrossScenes");
    r.Register<Pevrin::LuaBehaviour>("LuaBehaviour");
    r.Register<RoationTrans>("RoationTrans");
    r.Register<RoationTrans2>("RoationTrans2");
    r.Register<RoationTrans3>("RoationTrans3");
    corvane::ui::RegisterInterfaceComponents();
    LocalizeTextMgr::parseText = &ParseTextByScript;
}

// PrivacysUI starts inactive because AppMainManager shows it only when no consent is stored. Its
// nesting must spell AppMainManager::kPanelPath, and the two button fields repeat the full path
// from "Canvas", so moving or renaming a node means changing those strings too.
engine::SceneDescription DefaultFirstScene() {
    return engine::SceneDescription::Parse(R"({
      "name": "Boot",
      "objects": [
        { "name": "AppMain", "components": [ { "type": "AppMainManager" } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
          { "name": "CommonUIParents", "children": [
            { "name": "PrivacysUI", "active": false,
              "components": [ { "type": "Privacys", "fields": {
                  "okButton": "Canvas/CommonUIParents/PrivacysUI/Accept",
                  "exitButton": "Canvas/CommonUIParents/PrivacysUI/Decline" } } ],
              "children": [
                { "name": "Message", "components": [ { "type": "Text", "fields": {
                    "text": "Please read and accept the privacy policy to continue." } } ] },
                { "name": "Accept", "components": [ { "type": "Button" } ] },
                { "name": "Decline", "components": [ { "type": "Button" } ] } ] } ] } ] }
      ] })");
}

std::optional<engine::SceneDescription> PackageFirstScene(const engine::Application& app) {
    const std::string package = app.profile().packagePath;
    if (package.empty()) return std::nullopt;
    std::error_code ec;
    std::string text;
    // The error_code overload makes a path that does not exist count as "not a file" instead of
    // throwing; it then falls to the folder branch, finds no scene there and yields nothing.
    if (std::filesystem::is_regular_file(package, ec)) {
        engine::zip::ZipReader zip(package);
        if (!zip.Contains(kPackageFirstSceneEntry)) return std::nullopt;
        text = zip.ReadText(kPackageFirstSceneEntry);
    } else {
        const auto file = std::filesystem::path(package) / "first_scene.json";
        if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    try {
        // Parse errors are rethrown with the package path in front, since the parser sees only the
        // text and cannot say where it came from.
        return engine::SceneDescription::Parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error("the first scene of the package \"" + package + "\": " + e.what());
    }
}

}  // namespace corvane
