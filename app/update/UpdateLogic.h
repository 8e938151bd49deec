#pragma once
// Steers the update SDK for the update driver in hot-update mode: creates the update manager
// over the host's storage and transport, runs a left-over apply or a download, offers the
// control flag's controls, and passes every SDK event on through onUpdateEvenet.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "update/download/UpdateManager.h"
#include "update/sdk/EventListener.h"
#include "update/sdk/FileSystem.h"
#include "update/sdk/Http.h"

class UpdateLogic : public engine::Component, public KarvoSDK::EventListener {
public:
    using OnUpdateEvenet = engine::Event<KarvoSDK::EventId, KarvoSDK::UpdateManager*>;
    OnUpdateEvenet onUpdateEvenet;

    std::string TypeName() const override { return "UpdateLogic"; }

    // Stores `url`, makes what is missing, and starts the apply phase (apply flag left over,
    // Strict) or the download phase (4 requests at a time).
    void StartInitializes(const std::string& url);
    void DownLoadBegain();
    void InitVariables();

    void Play();
    void PlayAndDownload();
    void UpdateAndPlay();
    // Deletes every file of the live overlay and starts again with the stored address.
    void ClearDownload();
    void CtrlWait();
    void CtrlContinue();
    // One step of work: Continue now, Wait again at the next frame.
    void CtrlStep();
    void CtrlQuit();

    void OnEvent(KarvoSDK::EventId id) override;
    void Update() override;

    KarvoSDK::UpdateManager* updateManager() const { return updateManager_.get(); }
    bool playAfterApplied() const { return playAfterApplied_; }
    bool updatesAvailable() const { return updatesAvailable_; }
    bool downloadBackground() const { return downloadBackground_; }
    void SetPlayAfterApplied(bool on) { playAfterApplied_ = on; }
    void SetUpdatesAvailable(bool on) { updatesAvailable_ = on; }

    // The storage and transport to use instead of the host's (tests); set before StartInitializes.
    void UseBackends(std::shared_ptr<KarvoSDK::FileSystem> fileSystem, std::shared_ptr<KarvoSDK::Http> http) {
        fileSystem_ = std::move(fileSystem);
        http_ = std::move(http);
    }

    // The publisher's public keys ("update.publicKey"); set, only signed releases are installed.
    // Set before StartInitializes.
    void SetPublicKeys(std::vector<std::string> keys) { publicKeys_ = std::move(keys); }

private:
    void SetFlag(KarvoSDK::ControlFlag flag);

    std::string _updtaeUrl;
    std::shared_ptr<KarvoSDK::Http> http_;
    std::shared_ptr<KarvoSDK::FileSystem> fileSystem_;
    std::shared_ptr<KarvoSDK::UpdateManager> updateManager_;
    bool playAfterApplied_ = false;
    bool updatesAvailable_ = false;
    bool downloadBackground_ = false;
    bool ctrlStep_ = false;
    std::vector<std::string> publicKeys_;
};
