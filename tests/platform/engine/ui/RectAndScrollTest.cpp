#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/ui/ScrollRect.h"
#include "tests/platform/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testing_support::UiTest;

TEST_F(UiTest, RectFollowsAnchorsPivotAndParent) {
    // The root canvas covers the 1000 x 500 screen.
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 1000, 500}));

    auto panelObject = SceneObject::Create("Panel", canvasObject.get());
    auto panel = panelObject->AddComponent<RectTransform>();  // centred, 100 x 100 by default
    EXPECT_EQ(panel->ScreenRect(), (Rect{450, 200, 100, 100}));
    EXPECT_EQ(panel->rect(), (Rect{-50, -50, 100, 100}));

    // Stretched over the left half, 20 units in from each edge, pivot at the top-right.
    panel->anchorMin = {0, 0};
    panel->anchorMax = {0.5f, 1};
    panel->sizeDelta = {-40, -40};
    panel->pivot = {1, 1};
    panel->anchoredPosition = {-20, -20};
    EXPECT_EQ(panel->ScreenRect(), (Rect{20, 20, 460, 460}));

    auto childObject = SceneObject::Create("Child", panelObject.get());
    auto child = childObject->AddComponent<RectTransform>();
    child->anchorMin = child->anchorMax = {1, 0};  // the panel's bottom-right corner
    child->pivot = {1, 0};
    child->sizeDelta = {30, 10};
    child->anchoredPosition = {-5, 5};
    EXPECT_EQ(child->ScreenRect(), (Rect{445, 25, 30, 10}));

    child->anchorMin = {0, 0};
    child->anchorMax = {1, 1};
    child->SetSize({500, 100});
    EXPECT_EQ(child->size(), (Vec2{500, 100}));
    EXPECT_EQ(child->sizeDelta, (Vec2{40, -360}));
}

TEST_F(UiTest, ScrollRectNormalizedPositionMovesTheContentWithinItsRange) {
    auto view = Element("View", {100, 100, 200, 100});
    auto scroll = view->AddComponent<ScrollRect>();
    auto contentObject = Element("Content", {0, 0, 1000, 100}, view.get());
    scroll->content = contentObject->GetComponent<RectTransform>();
    scroll->vertical = false;
    std::vector<float> seen;
    scroll->onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p.x); });

    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->content->ScreenRect().x, 100 - 400);  // half of the 800 hidden
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f);

    scroll->SetHorizontalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
    scroll->SetHorizontalNormalizedPosition(1);  // unchanged: no event
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));

    // Dragging follows the pointer along allowed axes only.
    scroll->Drag({80, 50});
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.9f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);  // not taller than the view
    scroll->horizontal = false;
    scroll->Drag({80, 0});
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.9f);

    // Content no wider than the view cannot scroll.
    scroll->content->sizeDelta = {150, 100};
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
}
