/*
 * Connects the update SDK to the driver: StartInitializes builds the manager and chooses between
 * apply and download, the control methods set its control flag, and OnEvent forwards its events.
 * The manager is built once and reused when ClearDownload starts again.
 */
#include "app/update/UpdateLogic.h"

#include "update/sdk/Location.h"
#include "update/sdk/MyFileSystem.h"
#include "update/sdk/MyHttp.h"
#include "update/verify/SignedReleaseVerifier.h"

using KarvoSDK::ControlFlag;

void UpdateLogic::StartInitializes(const std::string& url) {
    _updtaeUrl = url;
    if (!fileSystem_) fileSystem_ = std::make_shared<KarvoSDK::MyFileSystem>();
    if (!http_) http_ = std::make_shared<KarvoSDK::MyHttp>();
    if (!updateManager_) {
        updateManager_ = KarvoSDK::UpdateManager::Create(sceneObject(), fileSystem_, http_, this);
        // The keys are handed over only when the manager is created, so they must be set before
        // the first start.
        KarvoSDK::SignedReleaseVerifier::AddTo(*updateManager_, publicKeys_);
    }
    InitVariables();
    if (updateManager_->HasApplyFlag()) {
        updateManager_->SetVerifyMode(KarvoSDK::VerifyMode::Strict);
        updateManager_->StartApplyUpdate();
    } else {
        updateManager_->SetConcurrent(4);
        DownLoadBegain();
    }
}

void UpdateLogic::DownLoadBegain() { updateManager_->StartDownloadUpdate(_updtaeUrl); }

void UpdateLogic::InitVariables() {
    playAfterApplied_ = false;
    updatesAvailable_ = false;
    downloadBackground_ = false;
    ctrlStep_ = false;
}

void UpdateLogic::SetFlag(ControlFlag flag) {
    // Before StartInitializes there is no manager, and the controls do nothing.
    if (updateManager_) updateManager_->SetControlFlag(flag);
}

void UpdateLogic::Play() {
    if (updatesAvailable_) SetFlag(ControlFlag::Quit);
}

void UpdateLogic::PlayAndDownload() {
    if (!updatesAvailable_) return;
    // This flag keeps the driver from starting the apply phase when the download finishes;
    // UpdateAndPlay clears it again.
    downloadBackground_ = true;
    SetFlag(ControlFlag::Continue);
}

void UpdateLogic::UpdateAndPlay() {
    if (!updatesAvailable_) return;
    playAfterApplied_ = true;
    downloadBackground_ = false;
    SetFlag(ControlFlag::Continue);
}

void UpdateLogic::ClearDownload() {
    if (!fileSystem_) return;
    for (const std::string& name : fileSystem_->GetFiles(KarvoSDK::Location::Download))
        fileSystem_->Delete(KarvoSDK::Location::Download, name);
    StartInitializes(_updtaeUrl);
}

void UpdateLogic::CtrlWait() { SetFlag(ControlFlag::Wait); }
void UpdateLogic::CtrlContinue() { SetFlag(ControlFlag::Continue); }
void UpdateLogic::CtrlQuit() { SetFlag(ControlFlag::Quit); }

void UpdateLogic::CtrlStep() {
    ctrlStep_ = true;
    SetFlag(ControlFlag::Continue);
}

void UpdateLogic::Update() {
    if (!ctrlStep_) return;
    // Cleared first, so one CtrlStep leads to one Wait.
    ctrlStep_ = false;
    SetFlag(ControlFlag::Wait);
}

void UpdateLogic::OnEvent(KarvoSDK::EventId id) { onUpdateEvenet.Invoke(id, updateManager_.get()); }
