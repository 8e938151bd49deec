// The resource debugger overlay, drawn through the recording GUI backend over real records:
// what each view lists, where its buttons lead, and when it refreshes.
#include "platform/engine/SceneObject.h"
#include "platform/engine/gui/Gui.h"
#include "platform/engine/gui/RecordingBackend.h"
#include "res/debug/DebugUI_AbPkgDetail.h"
#include "res/debug/DebugUI_Main.h"
#include "res/debug/DebugUI_ObjectAssetBundle.h"
#include "res/debug/DebugUI_UsedAssetBundle.h"
#include "res/debug/ResDebuger.h"
#include "tests/res/core/ResFixture.h"

namespace res_test {
namespace {

using engine::gui::ElementKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shows the resource debugger over records made by real loads and checks the GUI elements it
// draws. A test changes the records, picks a view by method or by pressing a button, runs frames,
// and then looks at the elements of the last pass or at the view's rows. Rows are a snapshot: they
// change when Refresh is pressed or when the once-a-second step runs, not at the moment a record
// changes. A press also needs a frame to be handled and another one before the new view's elements
// can be read.
constexpr const char* kHero = R"({ "name": "Hero" })";

class ResDebugerTest : public ResTest {
protected:
    // Both assets live in the one bundle "main", so its name is what every test expects in a
    // bundle column.
    ResDebugerTest() {
        WriteBundle("main", {{"Assets/X.txt", "x"}, {"Assets/Hero.template", kHero}});
        Describe("Assets/X.txt", {"main"});
        Describe("Assets/Hero.template", {"main"});
        res::ResDebuger::Install();
    }
    // The handler is a static member and would otherwise carry over into the next test.
    ~ResDebugerTest() override { res::ResourceManager::DebugerHandler = nullptr; }

    engine::gui::RecordingBackend& gui() { return eng->gui().recording(); }
    // The captions of the buttons of the last pass, in drawing order.
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (const auto& e : gui().OfKind(ElementKind::Button)) out.push_back(e.text);
        return out;
    }
    // Dereferences the static instance, so something must have created the overlay first. The
    // tests call ShowDebuger(true) before using this.
    res::ResDebuger& debuger() { return *res::ResDebuger::m_ResDebuger; }
};

TEST_F(ResDebugerTest, UsedBundleViewListsLoadedBundlesOnlyWhileTheMainViewCountsLoadingOnesToo) {
    ASSERT_TRUE(facade().LoadResource("Assets/X.txt"));
    // Adds a record with no bundle loaded behind it. The main view's total therefore becomes 2,
    // while the list of loaded bundles below holds "main" alone.
    res::BundlePool::AddBundleData("slow", res::ResourceUtils::InstantiateBundleData());  // still loading

    facade().ShowDebuger(true);
    Frame();
    EXPECT_EQ(debuger().m_DebugUI, debuger().m_DebugUI_Main.get());
    const auto* box = gui().Find("", ElementKind::Box);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->rect, (engine::gui::Rect{90, 25, 600, 300}));
    EXPECT_TRUE(gui().Find("All UsedAssetBundle count : 2", ElementKind::Label));
    EXPECT_TRUE(gui().Find("All UnusedAssetBundle count : 2", ElementKind::Label));
    EXPECT_EQ(gui().Find("AllUnsedAssetBundle")->rect, (engine::gui::Rect{300, 100, 200, 20}));

    gui().Press("AllAssetBundle");
    Frame();  // pressed: the view changes
    // The frame before this one still drew the old view when it noticed the press. This one
    // records the new view's elements, which the next Press needs to find.
    Frame();
    gui().Press("Refresh");
    Frame();  // pressed: the rows are rebuilt
    Frame();
    // After Back and Refresh come three column headers and then the single row: name, count and
    // Detail. "slow" has no row because it is still loading.
    EXPECT_THAT(Buttons(),
                ElementsAre("Back", "Refresh", "AssetBundle", "Bundle RefCnt", "Detail", "main", "1", "Detail"));
    const auto* count = gui().Find("1", ElementKind::Button);
    // Inside the scroll view at (100, 100): x after the first column, below the 20-pixel headers.
    EXPECT_EQ(count->rect, (engine::gui::Rect{300, 120, 80, 18}));

    gui().Press("1");  // any cell of the row opens the row's bundle
    Frame();
    Frame();
    ASSERT_EQ(debuger().m_DebugUI, debuger().m_AbPkgDetailView.get());
    EXPECT_EQ(debuger().m_AbPkgDetailView->bundleName, "main");
    // The detail view shows its one column header and no rows for "main".
    EXPECT_THAT(Buttons(), ElementsAre("Back", "Refresh", "BundleName "));
    gui().Press("Back");
    Frame();
    Frame();
    // Back returns to the list the detail view was opened from, not to the main view.
    EXPECT_EQ(debuger().m_DebugUI, debuger().m_UsedAssetBundleView.get());
    EXPECT_THAT(TakeLog(Log_Type::LT_Error), IsEmpty());
}

TEST_F(ResDebugerTest, ObjectViewSkipsInstancesDestroyedWithoutTheLoaderAndTheOverlayRefreshesOnceASecond) {
    auto hero = facade().InstantiateSceneObject("Assets/Hero.template", true);
    ASSERT_TRUE(hero);
    auto stray = engine::SceneObject::Create("Stray");
    auto record = res::BundlePool::GetObjectBundleDataBySceneObj(hero);
    // Enters a second object under the hero's record by hand, so the registry holds two objects
    // for the same bundle.
    res::BundlePool::AddObjectBundleDataSceneObj(stray, record);
    // Destroying through the engine bypasses the loader, which would otherwise have had the chance
    // to remove the entry. The view must cope with an entry whose object is gone.
    engine::Object::Destroy(stray);  // its registry entry stays

    facade().ShowDebuger(true);
    debuger().ShowObjectAssetBundleView();
    auto& view = *debuger().m_ObjectAssetBundleView;
    Frame();
    EXPECT_TRUE(view.list.rows.empty());  // made on first use; the once-a-second step fills it
    Frame(1.0);
    // Two entries are registered but only the living hero gets a row.
    ASSERT_EQ(view.list.rows.size(), 1u);
    EXPECT_EQ(view.list.rows[0][0].text, hero->Name());
    EXPECT_EQ(view.list.rows[0][1].text, "main");

    // Hidden, it keeps refreshing once a second; it draws nothing.
    facade().ShowDebuger(false);
    debuger().ShowObjectAssetBundleView();
    // The hero goes the same way as the stray, so its row can disappear only through the next
    // refresh.
    engine::Object::Destroy(hero);
    // Half a second is short of the interval, so the old row is still there. With the next 0.6 the
    // total is 1.1 seconds, and the rows are rebuilt without the destroyed hero.
    Frame(0.5);
    EXPECT_EQ(view.list.rows.size(), 1u);
    Frame(0.6);
    EXPECT_TRUE(view.list.rows.empty());
    EXPECT_TRUE(gui().elements().empty());
}

TEST_F(ResDebugerTest, ARowWithTheWrongNumberOfCellsIsRefusedAndTheTableIsUnchanged) {
    res::GUI_ListView list;
    // Titles have to be added before rows, because a row is accepted only if it has as many cells
    // as there are titles.
    list.AddTitle("A", 100);
    list.AddTitle("B", 100);
    list.AddRow({"a", "b"});
    // With two titles, these rows have no cell, one too few and one too many. Each is refused with
    // the same single error.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{}, {"only"}, {"1", "2", "3"}}) {
        list.AddRow(bad);
        EXPECT_THAT(TakeLog(Log_Type::LT_Error), ElementsAre(Err("items == null || items.Length != titles.Count")));
    }
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0][1].text, "b");
    // Rows and columns count from 0, so "b" sits in row 0, column 1, and the refused rows have not
    // shifted it.
    EXPECT_EQ(list.rows[0][1].row, 0);
    EXPECT_EQ(list.rows[0][1].column, 1);
}

TEST_F(ResDebugerTest, GetInstanceMakesOneSurvivingObjectAndShowFalseOnlyStopsTheDrawing) {
    auto* first = res::ResDebuger::GetInstance();
    EXPECT_EQ(res::ResDebuger::GetInstance(), first);
    EXPECT_EQ(first->sceneObject().Name(), "ResDebuger");
    first->Show(true);
    Frame();
    EXPECT_TRUE(gui().Find("AllObject", ElementKind::Button));
    first->Show(false);
    Frame();
    // Hiding takes effect in the next pass, so a frame must run before the button is gone.
    EXPECT_FALSE(gui().Find("AllObject", ElementKind::Button));
    // The current view stays selected while the overlay is hidden.
    EXPECT_EQ(first->m_DebugUI, first->m_DebugUI_Main.get());
}

}  // namespace
}  // namespace res_test
