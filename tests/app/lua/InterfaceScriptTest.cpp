// The page view and the localised text as the scripts of a really started host see them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/LuaState.h"
#include "tests/app/bootstrap/BootstrapFixture.h"
#include "ui/LocalizeTextMgr.h"
#include "ui/PageView.h"

using namespace testing_support;

namespace {

// Starts the real host before each test and checks two interface components from both sides of the
// Lua binding. Scripts act through globals or wrapped objects, and the C++ side then reads the
// same component to confirm the change. Lua() goes through AppMainManager::Instance, so it can be
// used only once SetUp has started the scripts. Changes that take time or wait for a component's
// update become visible after Frames, so the order of script, frames and check matters.
class InterfaceScriptTest : public BootstrapTest {
protected:
    void SetUp() override { StartScripts(); }
    engine::lua::LuaState& Lua() { return *AppMainManager::Instance->m_LuaMgr->lua; }
    bool Run(const std::string& code) {
        auto r = Lua().DoString(code, "=test");
        EXPECT_TRUE(r.has_value()) << Lua().lastError();
        return r.has_value();
    }
    // A 200-wide page view over three pages of 200.
    std::shared_ptr<PageView> MakePageView() {
        // With both anchors and the pivot at zero, the position is the offset of the lower-left
        // corner and sizeDelta is the full size. Page 2 therefore covers 400 to 600 inside the
        // 600-wide content.
        auto rect = [](engine::SceneObject& o, engine::Vec2 at, engine::Vec2 size) {
            auto rt = o.AddComponent<engine::ui::RectTransform>();
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
            rt->anchoredPosition = at;
            rt->sizeDelta = size;
            return rt;
        };
        auto view = engine::SceneObject::Create("Pages");
        rect(*view, {0, 0}, {200, 100});
        auto content = engine::SceneObject::Create("Content", view.get());
        auto scroll = view->AddComponent<engine::ui::ScrollRect>();
        scroll->content = rect(*content, {0, 0}, {600, 100});
        for (int i = 0; i < 3; ++i)
            rect(*engine::SceneObject::Create("Page" + std::to_string(i), content.get()), {200.f * i, 0}, {200, 100});
        auto pv = view->AddComponent<PageView>();
        pv->content = scroll->content;
        // The content is assigned before this frame runs, so the view already has it the first
        // time it is updated.
        Frames(1);
        return pv;
    }
};

TEST_F(InterfaceScriptTest, PageViewIsRegisteredAfterSoundManagerAndBeforeMD5ToolsMgr) {
    std::vector<std::string> names;
    for (auto* c : Lua().classes().Classes()) names.push_back(c->fullName);
    // A missing name gives the list's size, the highest value this can return. If PageView were
    // missing, the MD5ToolsMgr check would need size + 1 and fail.
    auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_EQ(at("PageView"), at("SoundManager") + 1);
    EXPECT_EQ(at("MD5ToolsMgr"), at("PageView") + 1);
}

TEST_F(InterfaceScriptTest, ScriptsTurnPagesListenForChangesAndTuneTheMovement) {
    // pageTo changes the index and calls the listener at once, while AnimPageTo leaves the index
    // at 2 until the movement has had its frames.
    auto pv = MakePageView();
    Lua().SetGlobal("pv", Lua().classes().Wrap(pv));
    Run(R"lua(
      changed = {}
      pv.OnPageChanged = function(i) changed[#changed + 1] = i end
      assert(type(pv.OnPageChanged) == "function")
      pv:pageTo(2)
      assert(pv.currentPageIndex == 2 and changed[1] == 2, pv.currentPageIndex)
      pv.smooting = 10 pv.sensitivity = 0.5
      pv:AnimPageTo(0)
      assert(pv.currentPageIndex == 2)
      assert(pv.content ~= nil and pv == pv.sceneObject:GetComponent("PageView")))lua");
    EXPECT_FLOAT_EQ(pv->smooting, 10);
    EXPECT_FLOAT_EQ(pv->sensitivity, 0.5f);
    Frames(6);  // 0.1 s at smooting 10
    Run("assert(pv.currentPageIndex == 0 and changed[2] == 0, pv.currentPageIndex)");
    Run("pv:OnBeginDrag(PointerEventData.New()) pv:OnEndDrag(PointerEventData.New()) pv.OnPageChanged = nil");
    // Assigning nil from Lua must leave the std::function empty, not holding a wrapper around nil.
    EXPECT_FALSE(pv->OnPageChanged);
    EXPECT_FALSE(pv->isDrag);
}

TEST_F(InterfaceScriptTest, ALocalisedTextShowsWhatDictManagerParseTextReturns) {
    // The key "n" returns a number on purpose: the label must show it as the text "42".
    Run(R"lua(DictManager = { ParseText = function(key) if key == "n" then return 42 end return "译" .. key end })lua");
    auto make = [&](const std::string& key) {
        auto o = engine::SceneObject::Create("Label");
        auto t = o->AddComponent<engine::ui::Text>();
        t->SetText("authored");
        // The key is set after the component is added but before the next frame, which is when the
        // text is expected to change.
        o->AddComponent<LocalizeTextMgr>()->UIKey = key;
        return t;
    };
    auto word = make("背包"), number = make("n");
    Frames(1);
    EXPECT_EQ(word->text(), "译背包");
    EXPECT_EQ(number->text(), "42");
    // Without the global table there is nothing to ask, and the label must keep its authored text.
    Run("DictManager = nil");
    auto kept = make("背包");
    Frames(1);
    EXPECT_EQ(kept->text(), "authored");
}

}  // namespace
