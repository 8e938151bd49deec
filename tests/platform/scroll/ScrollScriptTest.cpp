// The scroll list as scripts use it, on the real interpreter: a script fills and scrolls a
// list of a thousand rows and the engine side checks what its recycled cells show.
#include <gtest/gtest.h>

#include "platform/engine/lua/EngineBindings.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/scroll/CellView.h"
#include "platform/scroll/ScrollComponents.h"
#include "platform/scroll/Scroller.h"
#include "platform/scroll/lua/ScrollBindings.h"
#include "platform/tween/lua/TweenBindings.h"
#include "tests/platform/lua/LuaFixture.h"

using namespace engine;
using namespace engine::scroll;

namespace {

// Builds the list on the engine side and its adapter in Lua, so each test can drive the scroller
// by script and check the same object from C++.
class ScrollScriptTest : public testing_support::LuaTest {
protected:
    ScrollScriptTest() {
        RegisterComponents();
        auto& classes = lua->classes();
        // The classes the script below uses are bound here, before Start and before the first Run.
        engine::lua::BindObject(classes);
        engine::lua::BindComponent(classes);
        engine::lua::BindSceneObject(classes);
        BindScrollerDirection(classes);
        BindCellView(classes);
        BindDraggableCellView(classes);
        BindScroller(classes);
        BindScrollerAdapter(classes);
        engine::tween::BindEase(classes);
        lua->Start();
        auto list = SceneObject::Create("List");
        list->AddComponent<ui::RectTransform>()->sizeDelta = {300, 600};
        scroller = list->AddComponent<Scroller>();
        // The scroller is handed over as a plain Component pointer, yet the script calls Scroller
        // methods such as SetDelegate on it. Wrapping must therefore go by the object's actual
        // type.
        lua->SetGlobal("scroller", lua->classes().Wrap(std::static_pointer_cast<Component>(scroller)));
        // Rows of 60 units; each cell shows its row's text as its object's name.
        Run(R"(
            rows = {}
            for i = 1, 1000 do rows[i] = "item " .. i end
            made, sized = 0, 0
            local function newCell()
                made = made + 1
                return SceneObject.Create("cell"):AddComponent("CellView")
            end
            adapter = ScrollerAdapter.New(
                function(s) return #rows end,
                function(s, i) sized = sized + 1 return 60 end,
                function(s, dataIndex, cellIndex)
                    local cell = s:GetCellView("row", newCell)
                    cell.sceneObject.name = rows[dataIndex + 1]
                    return cell
                end)
            scroller:SetDelegate(adapter)
        )");
    }
    // Steps of 1/60 second, so 30 frames make half a second of tween time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame(1.0 / 60);
    }
    // The rows the shown cells hold, checked against the script's data.
    void ExpectRowsShown(int first, int last) {
        // The range and the count are checked before the names: a count of last - first + 1 rules
        // out missing or surplus cells. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_EQ(scroller->startDataIndex(), first);
        ASSERT_EQ(scroller->endDataIndex(), last);
        ASSERT_EQ(scroller->activeCellViews().size(), static_cast<size_t>(last - first + 1));
        for (auto& c : scroller->activeCellViews())
            EXPECT_EQ(c->sceneObject().Name(), "item " + std::to_string(c->dataIndex + 1));
    }
    std::shared_ptr<Scroller> scroller;
};

}  // namespace

TEST_F(ScrollScriptTest, AThousandRowsScrolledFromAScriptShowTheRightDataInRecycledCells) {
    EXPECT_EQ(Number("return scroller.numberOfCells"), 1000);
    // Setting the delegate asks for the size of each row once, and the first layout asks for none
    // of them again.
    EXPECT_EQ(Number("return sized"), 1000);
    ExpectRowsShown(0, 9);
    Run("for p = 0, 59400, 250 do scroller.scrollPosition = p end");
    // 59250 / 60 is 987.5, so row 987 is cut at the top. The view ends at 59850, inside row 997,
    // which makes eleven rows.
    ExpectRowsShown(987, 997);  // the loop stopped at 59250
    Run("scroller:SetScrollPosition(30000)");
    // 30000 is a row boundary, so exactly ten rows fit and row 510 only touches the lower edge.
    ExpectRowsShown(500, 509);
    EXPECT_EQ(Text("return scroller:GetCellViewAtDataIndex(503).sceneObject.name"), "item 504");
    // A 600-unit view shows at most eleven rows of 60 at once, so the limit allows one spare cell.
    EXPECT_LE(Number("return made"), 12);
    // A cell is either shown or waiting for reuse. A difference here would mean that cells were
    // lost or counted twice.
    EXPECT_EQ(Number("return made"), Number("return #scroller.activeCellViews + scroller.recycledCount"));
    // A reload after the script changes its data.
    Run("rows[504] = 'edited' table.remove(rows, 1) scroller:ReloadData()");
    EXPECT_EQ(Number("return scroller.numberOfCells"), 999);
    // Lua's rows[504] is data index 503. Removing the first row moves it down to 502.
    EXPECT_EQ(Text("return scroller:GetCellViewAtDataIndex(502).sceneObject.name"), "edited");
}

TEST_F(ScrollScriptTest, JumpsAndTheListsCallbacksReachTheScript) {
    Run(R"(
        told = {}
        scroller:OnTweeningChanged(function(s, on) told[#told + 1] = on and "tweening" or "tweened" end)
        scroller:OnCellViewVisibilityChanged(function(cell)
            if cell.active and cell.dataIndex == 250 then told[#told + 1] = "250 shown" end
        end)
        scroller:JumpToDataIndex(250, 0, 0, 0.5, Ease.Linear, function() told[#told + 1] = "done" end)
    )");
    // Half of the 0.5 second jump. Row 250 starts at 15000, so a linear tween is at 7500.
    Frames(15);
    EXPECT_NEAR(Number("return scroller.scrollPosition"), 7500, 1);
    Frames(15);
    // Row 250 comes into view before the jump ends, so its entry stands between the two tweening
    // ones. The completion callback runs after the tweening change has been told.
    EXPECT_EQ(Text("return table.concat(told, ', ')"), "tweening, 250 shown, tweened, done");
    ExpectRowsShown(250, 259);
    // Without a duration the jump happens at once, so no frame is run. Row 999 starts at 59940,
    // which is held to the end of the range at 59400.
    Run("scroller:JumpToDataIndex(999)");
    ExpectRowsShown(990, 999);
    // Bad arguments must come back as script errors that name what was expected.
    EXPECT_NE(ErrorOf("ScrollerAdapter.New(function() return 1 end, nil, nil)").find("needs three functions"),
              std::string::npos);
    EXPECT_NE(ErrorOf("scroller:SetDelegate(42)").find("ScrollerAdapter"), std::string::npos);
}
