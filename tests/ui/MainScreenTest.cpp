// The demo's main screen (examples/demo's scene data) with its panels, pop-ups and login
// helpers, driven through its own buttons on a manual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/engine/Random.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/ui/WidgetFixture.h"
#include "ui/GrayCCGroupMgr.h"
#include "ui/LocalizeTextMgr.h"
#include "ui/panels/DataCashMgr.h"
#include "ui/panels/MainAppScrips.h"
#include "ui/panels/ScreenButton.h"

using engine::LogType;
using engine::SceneObject;

namespace {

constexpr const char* kMain = "MainCanvas/Main";

std::string ReadScene() {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/examples/demo/Assets/Demo/Scenes/Main.scene");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MainScreenTest : public testing_support::WidgetTest {
protected:
    MainScreenTest() {
        LocalizeTextMgr::parseText = [](const std::string& key) -> std::optional<std::string> {
            return key == "main.title" ? std::optional<std::string>("主界面") : std::nullopt;
        };
        GrayCCGroupMgr::grayMat = nullptr;
        eng->scenes().Load(engine::SceneDescription::Parse(ReadScene()));
        Frame();
        store = DataCashMgr::GetInstance();
    }
    ~MainScreenTest() override {
        LocalizeTextMgr::parseText = nullptr;
        GrayCCGroupMgr::grayMat = nullptr;
    }
    std::shared_ptr<SceneObject> Find(const std::string& path) const {
        auto o = eng->scenes().Find(std::string(kMain) + "/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string TextAt(const std::string& path) const {
        auto o = Find(path);
        return o ? o->GetComponent<engine::ui::Text>()->text() : "";
    }
    // Clicks a button of the screen and lets a frame run (panels shown wake in it).
    void Click(const std::string& path) {
        auto o = Find(path);
        ASSERT_NE(o, nullptr);
        o->GetComponent<engine::ui::Button>()->onClick.Invoke();
        Frame();
    }
    bool Shown(const std::string& path) const { return Find(path)->activeInHierarchy(); }
    DataCashMgr* store = nullptr;
};

TEST_F(MainScreenTest, TheScreenStartsWithEveryPanelHiddenTheCoinsShownAndItsWidgetsSetUp) {
    ASSERT_NE(store, nullptr);
    for (auto panel : {"ShiChang", "BeiBao", "BangDan", "HuoDong", "ChengJiu", "GongFa", "ZhuangBei", "Battle",
                       "AddSpeed", "LevelUp"})
        EXPECT_FALSE(Shown(std::string("Panels/") + panel)) << panel;
    EXPECT_EQ(TextAt("Coins/YuanBao"), "100");
    EXPECT_EQ(TextAt("Coins/TongQian"), "1400(+2/天)");
    EXPECT_EQ(TextAt("Title"), "主界面");
    auto locked = Find("GongFaButton");
    auto grey = GrayCCGroupMgr::GetGrayMat();
    ASSERT_NE(grey, nullptr);  // the screen provides the grey shader
    EXPECT_EQ(locked->GetComponent<engine::ui::Graphic>()->material(), grey);
    EXPECT_EQ(locked->FindChild("Label")->GetComponent<engine::ui::Graphic>()->material(), grey);
    EXPECT_EQ(Count(LogType::Warning, ""), 0);
    for (auto& [type, text] : lines) EXPECT_NE(type, LogType::Warning) << text;
}

TEST_F(MainScreenTest, PanelsOpenAndCloseThroughTheirButtonsAndOnlyPanelsRefreshTheCoins) {
    for (auto [open, panel, close] :
         std::vector<std::tuple<const char*, const char*, const char*>>{{"ShiChangButton", "ShiChang", "Close"},
                                                                        {"GongFaButton", "GongFa", "Close"},
                                                                        {"AddSpeedButton", "AddSpeed", "Close"},
                                                                        {"LevelUpButton", "LevelUp", "Close"}}) {
        Click(open);
        EXPECT_TRUE(Shown(std::string("Panels/") + panel)) << panel;
        store->Yuan_Bao += 1;
        Click(std::string("Panels/") + panel + "/" + close);
        EXPECT_FALSE(Shown(std::string("Panels/") + panel)) << panel;
    }
    // Two panels closed refreshed the label; the two pop-ups did not.
    EXPECT_EQ(TextAt("Coins/YuanBao"), "102");
    Click("ShiChangButton");
    Click("Panels/ShiChang/Buy");
    EXPECT_TRUE(Shown("Panels/ShiChang/Notice"));
    Click("Panels/ShiChang/Notice/Ok");
    EXPECT_FALSE(Shown("Panels/ShiChang/Notice"));
}

TEST_F(MainScreenTest, StageFightsCountPastTheMaximumOnTheCardAndInThePopUp) {
    Click("BattleButton");
    EXPECT_FALSE(Shown("Panels/Battle/Result"));
    EXPECT_EQ(store->GetcardInfosDataList().size(), 10u);
    const std::string cards = "Panels/Battle/List/ScrollView/Viewport/Content/";
    EXPECT_EQ(TextAt(cards + "Ima1/Text1"), "魔窟探险");
    EXPECT_EQ(TextAt(cards + "Ima8/Text1"), "仙途迷障");  // the first eight of ten
    EXPECT_EQ(TextAt(cards + "Ima8/Text2"), "难度系数 : 160");
    EXPECT_EQ(TextAt(cards + "Ima8/Text4"), "通关奖励 : 8000");
    EXPECT_EQ(TextAt(cards + "Ima1/Text3"), "已完成: 0/10");

    for (int i = 0; i < 3; ++i) Click(cards + "Ima1/Button");
    EXPECT_EQ(TextAt(cards + "Ima1/Text3"), "已完成: 3/10");
    EXPECT_TRUE(Shown("Panels/Battle/Result"));
    EXPECT_EQ(TextAt("Panels/Battle/Result/Text4"), "已完成 : 3/10");
    EXPECT_EQ(TextAt("Panels/Battle/Result/Text1"), "关卡 : 魔窟探险");
    EXPECT_EQ(TextAt("Panels/Battle/Result/Text3"), "通关奖励 : 暂无");
    const std::string outcome = TextAt("Panels/Battle/Result/Te1");
    EXPECT_TRUE(outcome == "战斗胜利" || outcome == "战斗失败") << outcome;
    EXPECT_EQ(Count(LogType::Log, "修改成功#"), 3);
    EXPECT_EQ(Count(LogType::Log, "魔窟探险 : 3"), 1);

    for (int i = 0; i < 9; ++i) Click(cards + "Ima1/Button");
    EXPECT_EQ(TextAt(cards + "Ima1/Text3"), "已完成: 12/10");
    EXPECT_EQ(TextAt("Panels/Battle/Result/Text4"), "已完成 : 12/10");
    EXPECT_EQ(TextAt(cards + "Ima2/Text3"), "已完成: 0/20");
    Click(cards + "Ima2/Button");
    EXPECT_EQ(TextAt("Panels/Battle/Result/Text1"), "关卡 : 灵潮汹涌");
    Click("Panels/Battle/Result/Ok");
    EXPECT_FALSE(Shown("Panels/Battle/Result"));
    EXPECT_EQ(store->cardInfosDataList[0]->NowBattleNumber, 12);
}

TEST_F(MainScreenTest, RankingRowsPastTheTwelfthAreStarredAndRowsStopWhileEveryCounterIsAboveZero) {
    Click("BangDanButton");
    EXPECT_FALSE(Shown("Panels/BangDan/Notice"));
    auto content = Find("Panels/BangDan/Rows/Viewport/Content");
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        eng->random().InitState(seed);
        const size_t before = content->children().size();
        Click("Panels/BangDan/Refresh");
        const size_t rows = content->children().size() - before;
        // The level falls by 1500 to 4950 a row from 99999: at least 21 rows, at most the 51 passes.
        EXPECT_GE(rows, 21u);
        EXPECT_LE(rows, 51u);
        long previousLevel = 100000;
        for (size_t i = 0; i < rows; ++i) {
            auto row = content->children()[before + i];
            auto text = [&](const char* t) { return row->FindChild(t)->GetComponent<engine::ui::Text>()->text(); };
            EXPECT_TRUE(row->activeSelf());
            EXPECT_EQ(text("Text1"), std::to_string(i + 1));
            EXPECT_EQ(row->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y, -92.f - 55.f * i);
            const long level = std::stol(text("Text4").substr(3));
            EXPECT_GT(level, 0);
            EXPECT_GT(std::stol(text("Text3")), 0);
            EXPECT_GT(std::stol(text("Text5")), 0);
            EXPECT_LT(level, previousLevel);
            previousLevel = level;
            if (i == 11) {
                EXPECT_EQ(text("Text2"), "地侠仙子");
            }
            if (i >= 12) {
                EXPECT_EQ(text("Text2"), "********");
            }
        }
        EXPECT_EQ(content->children()[before]->FindChild("Text2")->GetComponent<engine::ui::Text>()->text(),
                  "玉清道尊");
    }
    Click("Panels/BangDan/Rules");
    EXPECT_TRUE(Shown("Panels/BangDan/Notice"));
}

TEST_F(MainScreenTest, ActivitiesGrantCurrencyInTheirStepsWithoutLimitsAndTheMainScreenShowsItOnClose) {
    Click("HuoDongButton");
    const std::string cards = "Panels/HuoDong/List/ScrollView/Viewport/Content/";
    EXPECT_EQ(TextAt(cards + "Ima1/Text2"), "今日剩余次数:0/20");
    EXPECT_EQ(TextAt(cards + "Ima5/Text4"), "等级要求:Lv.30");
    EXPECT_EQ(TextAt(cards + "Ima5/Text3"), "奖励:参加淘宝大赛，第一名即可获得元宝x200。");
    const std::regex yuan("恭喜你，成功获得元宝x(\\d+)。"), tong("恭喜你，成功获得铜钱x(\\d+)。");
    int yuanBao = store->Yuan_Bao, tongQian = store->Tong_Qian;
    for (int i = 0; i < 25; ++i) {
        Click(cards + "Ima1/Button");
        std::smatch m;
        const std::string said = TextAt("Panels/HuoDong/Reward/Text");
        ASSERT_TRUE(std::regex_match(said, m, yuan)) << said;
        const int gain = std::stoi(m[1]);
        EXPECT_TRUE(gain % 100 == 0 && gain >= 100 && gain <= 600) << gain;
        EXPECT_EQ(store->Yuan_Bao, yuanBao + gain);
        yuanBao = store->Yuan_Bao;

        Click(cards + "Ima2/Button");
        const std::string said2 = TextAt("Panels/HuoDong/Reward/Text");
        ASSERT_TRUE(std::regex_match(said2, m, tong)) << said2;
        const int gain2 = std::stoi(m[1]);
        EXPECT_TRUE(gain2 % 500 == 0 && gain2 >= 500 && gain2 <= 9500) << gain2;
        EXPECT_EQ(store->Tong_Qian, tongQian + gain2);
        tongQian = store->Tong_Qian;
    }
    EXPECT_EQ(TextAt(cards + "Ima1/Text2"), "今日剩余次数:25/20");  // no limit
    // Another activity counts and shows the pop-up, which keeps the last text.
    const std::string last = TextAt("Panels/HuoDong/Reward/Text");
    Click("Panels/HuoDong/Reward/Ok");
    EXPECT_FALSE(Shown("Panels/HuoDong/Reward"));
    Click(cards + "Ima3/Button");
    EXPECT_TRUE(Shown("Panels/HuoDong/Reward"));
    EXPECT_EQ(TextAt("Panels/HuoDong/Reward/Text"), last);
    EXPECT_EQ(TextAt(cards + "Ima3/Text2"), "今日剩余次数:1/3");

    EXPECT_EQ(TextAt("Coins/YuanBao"), "100");  // not until the panel is closed through the main screen
    Click("Panels/HuoDong/Close");
    EXPECT_EQ(TextAt("Coins/YuanBao"), std::to_string(yuanBao));
    EXPECT_EQ(TextAt("Coins/TongQian"), std::to_string(tongQian) + "(+2/天)");
}

TEST_F(MainScreenTest, TheBagFillsOnceInRowsOfFourWithOneOfEveryPack) {
    Click("BeiBaoButton");
    auto grid = Find("Panels/BeiBao/Grid/Content");
    ASSERT_EQ(grid->children().size(), 5u);
    const std::pair<float, float> at[] = {{-388, -136}, {-130, -136}, {128, -136}, {386, -136}, {-388, -406}};
    const char* names[] = {"2级奖励礼包", "5级奖励礼包", "8级奖励礼包", "20级奖励礼包", "50级奖励礼包"};
    for (size_t i = 0; i < 5; ++i) {
        auto cell = grid->children()[i];
        EXPECT_EQ(cell->GetComponent<engine::ui::RectTransform>()->anchoredPosition,
                  (engine::Vec2{at[i].first, at[i].second}));
        EXPECT_EQ(cell->FindChild("Text1")->GetComponent<engine::ui::Text>()->text(), names[i]);
        EXPECT_EQ(cell->FindChild("Text2")->GetComponent<engine::ui::Text>()->text(), "数量:1");
    }
    Click("Panels/BeiBao/Close");
    Click("BeiBaoButton");
    EXPECT_EQ(grid->children().size(), 5u);
    Click("Panels/BeiBao/Market");
    EXPECT_TRUE(Shown("Panels/BeiBao/Notice"));
}

TEST_F(MainScreenTest, AchievementsFillElevenCardsWithFullWidthBrackets) {
    Click("ChengJiuButton");
    const std::string cards = "Panels/ChengJiu/List/ScrollView/Viewport/Content/";
    EXPECT_EQ(TextAt(cards + "Ima1/Text1"), "观看100个视频");
    EXPECT_EQ(TextAt(cards + "Ima11/Text1"), "等级达到Lv.30级");
    EXPECT_EQ(TextAt(cards + "Ima6/Text2"), "已经完成 : （0/1300）");
    EXPECT_EQ(TextAt(cards + "Ima11/Text3"), "完成成就可获得奖励 : 元宝x4000");
}

TEST_F(MainScreenTest, TheLoginHelpersShowOnePageAtATimeAndTheStoryLast) {
    auto login = eng->scenes().Find("MainCanvas/Login");
    login->SetActive(true);
    Frame();
    auto shown = [&](const std::string& p) { return eng->scenes().Find("MainCanvas/" + p)->activeInHierarchy(); };
    EXPECT_TRUE(shown("Login/LoginPage"));
    EXPECT_FALSE(shown("Login/Register"));
    auto page = [&](int i) {
        return eng->scenes().Find("MainCanvas/Login/Register/Page" + std::to_string(i))->activeSelf();
    };
    EXPECT_TRUE(page(1) && !page(2) && !page(3) && !page(4));
    eng->scenes().Find("MainCanvas/Login/LoginPage/Register")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_TRUE(shown("Login/Register"));
    eng->scenes().Find("MainCanvas/Login/Register/Page1/Next")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_TRUE(!page(1) && page(2) && !page(3) && !page(4));
    eng->scenes().Find("MainCanvas/Login/Register/Page2/Next")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    eng->scenes().Find("MainCanvas/Login/Register/Page3/Next")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_TRUE(!page(1) && !page(2) && !page(3) && page(4));
    eng->scenes().Find("MainCanvas/Login/LoginPage/Enter")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(login->activeSelf());
    EXPECT_TRUE(shown("Story"));
}

using ScreenPiecesTest = testing_support::WidgetTest;

TEST_F(ScreenPiecesTest, MissingPiecesOfAScreenAreWarnedOnceAndABadButtonBindingIsAnErrorNamingIt) {
    auto main = Element("Main", {0, 0, 10, 10});
    main->AddComponent<DataCashMgr>();
    auto screen = main->AddComponent<MainAppScrips>();
    Frame();
    screen->SetBeiBaoTrue();
    screen->SetBeiBaoTrue();
    int warned = 0;
    for (auto& [type, text] : lines)
        warned += type == LogType::Warning && text.find("m_BeiBaoNode") != std::string::npos;
    EXPECT_EQ(warned, 1);

    auto b = Element("Bad", {0, 0, 10, 10});
    b->AddComponent<engine::ui::Button>();
    auto binding = b->AddComponent<ScreenButton>();
    binding->target = main;
    binding->component = "MainAppScrips";
    binding->operation = "SetNothing";
    EXPECT_FALSE(binding->Run());
    binding->component = "BangDan";
    EXPECT_FALSE(binding->Run());
    int errors = 0;
    for (auto& [type, text] : lines)
        errors += type == LogType::Error &&
                  (text.find("SetNothing") != std::string::npos || text.find("BangDan") != std::string::npos);
    EXPECT_EQ(errors, 2);
}

}  // namespace
