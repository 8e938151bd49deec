// The scripts' view of the host, in registration order: one call per bound class or kind.
// Adding a class means adding its binding file (a Bind<Class> beside the code it binds) and
// one line here. A base may be bound before or after the classes that name it.
#include "app/lua/ScriptInterface.h"

#include "app/lua/AppBindings.h"
#include "log/lua/LogBindings.h"
#include "platform/engine/lua/EngineBindings.h"
#include "platform/lua/ClassRegistry.h"
#include "platform/scroll/lua/ScrollBindings.h"
#include "platform/tween/lua/TweenBindings.h"
#include "res/lua/ResBindings.h"
#include "services/lua/ServicesBindings.h"
#include "ui/lua/UiBindings.h"

namespace corvane {

void RegisterHostBindings(engine::lua::ClassRegistry& classes) {
    using namespace engine::lua;
    using namespace corvane::services;
    // The host's global classes.
    BindLuaProfiler(classes);
    BindAppClientDefineConst(classes);
    BindLuaHelper(classes);
    BindAppMainManager(classes);
    BindSoundManager(classes);
    BindPageView(classes);
    BindMD5ToolsMgr(classes);
    BindNetTimersMgr(classes);
    BindGroMoreMgr(classes);
    BindTapMgr(classes);
    BindWordFilter(classes);
    BindAppVerionsMgr(classes);
    BindServerMgr(classes);

    // Language library, with the general callback kinds (script functions become host
    // callbacks of any signature a member takes).
    BindDateTime(classes);
    BindFile(classes);
    BindTextList(classes);
    BindIntList(classes);
    BindDropdownOption(classes);
    BindOptionList(classes);
    BindSceneObjectList(classes);

    // Engine core.
    BindObject(classes);
    BindComponent(classes);
    BindTransform(classes);
    BindRectTransform(classes);
    BindRectUtility(classes);
    BindRect(classes);
    BindVector2(classes);
    BindVector3(classes);
    BindVector4(classes);
    BindQuaternion(classes);
    BindColor(classes);
    BindSceneObject(classes);
    BindCamera(classes);
    BindAudioSource(classes);
    BindAudioClip(classes);
    BindAudioType(classes);
    BindApplication(classes);
    BindTime(classes);
    BindDeviceInfo(classes);
    BindTexture2D(classes);
    BindSprite(classes);
    BindTextAsset(classes);
    BindObjectTemplate(classes);
    BindScreen(classes);
    BindAnimator(classes);
    BindAnimatorStateInfo(classes);
    BindInput(classes);
    BindKeyCode(classes);
    BindForceMode(classes);
    BindResources(classes);
    BindCanvas(classes);
    BindCanvasGroup(classes);
    BindSettingsStore(classes);
    BindRuntimePlatform(classes);
    BindSystemLanguage(classes);
    BindGuiUtility(classes);
    BindWebForm(classes);

    // Interface toolkit and its event kinds.
    BindGraphic(classes);
    BindText(classes);
    BindSlider(classes);
    BindSliderEvent(classes);
    BindImage(classes);
    BindRawImage(classes);
    BindRaycaster(classes);
    BindToggle(classes);
    BindToggleEvent(classes);
    BindSelectable(classes);
    BindScrollMovement(classes);
    BindInputField(classes);
    BindInputSubmitEvent(classes);
    BindUiEventBase(classes);
    BindUiEvent(classes);
    BindUiEventReal(classes);
    BindUiEventText(classes);
    BindEventData(classes);
    BindPointerEventData(classes);
    BindScene(classes);

    // Recycling scroll list: scroller, cell views, script adapter.
    engine::scroll::BindScrollerDirection(classes);
    engine::scroll::BindCellView(classes);
    engine::scroll::BindDraggableCellView(classes);
    engine::scroll::BindScroller(classes);
    engine::scroll::BindScrollerAdapter(classes);

    // Bridge utilities and the script-side resource manager.
    BindUtil(classes);
    BindLuaBehaviour(classes);
    BindResourceManager(classes);
    BindLevelPrint(classes);

    // Tweening library: enumerations, manager, tweens, sequences.
    engine::tween::BindEase(classes);
    engine::tween::BindLoopType(classes);
    engine::tween::BindRotateMode(classes);
    engine::tween::BindTweenManager(classes);
    engine::tween::BindTween(classes);
    engine::tween::BindSequence(classes);
}

}  // namespace corvane
