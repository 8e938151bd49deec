/*
 * Builds UI components from JSON scene data and checks that their fields arrive, that malformed
 * fields are reported by name, and how colours are read. The data goes through
 * SceneDescription::FromJson and then the scene manager's Load, which makes each component from
 * its type name. RegisterComponents() therefore comes before a load. References between objects
 * are written as paths and checked by comparing the components they lead to. The colour test needs
 * no engine and calls the parser directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "platform/engine/ui/UiComponents.h"
#include "tests/platform/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using nlohmann::json;
using testing_support::UiTest;

namespace {

// The default is json::array() because an empty pair of braces would give null and not an empty
// list.
json Obj(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

}  // namespace

TEST_F(UiTest, ComponentsMadeByNameFromSceneDataReadTheirFields) {
    RegisterComponents();
    // These are the strings that scene data may use as a component's "type". The streamed name
    // tells which one failed.
    for (auto name : {"RectTransform", "Canvas", "CanvasGroup", "Graphic", "Text", "Image", "Selectable", "Button",
                      "Toggle", "ToggleGroup", "Slider", "ScrollRect"})
        EXPECT_TRUE(ComponentRegistry::Instance().Has(name)) << name;

    // Stretched over the whole parent, then made 10 narrower and 20 lower. Both Title and Content
    // use it.
    json rect = {{"type", "RectTransform"},
                 {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-10, -20}}}}};
    // Lists are spelled json::array because nlohmann's brace syntax makes an object when every
    // element is a pair that starts with a string. Some values are out of range or fractional on
    // purpose, such as alpha 2.5 and the whole-number slider's 3.7, so that loading has to adjust
    // them.
    json scene = {
        {"name", "UiScene"},
        {"objects",
         json::array({Obj(
             "Root",
             json::array({{{"type", "RectTransform"}},
                          {{"type", "Canvas"}, {"fields", {{"sortOrder", 3}}}},
                          {{"type", "CanvasGroup"}, {"fields", {{"alpha", 2.5}, {"interactable", false}}}},
                          {{"type", "ToggleGroup"}, {"fields", {{"allowSwitchOff", true}}}}}),
             json::array({
                 Obj("Title", json::array({rect,
                                           {{"type", "Text"},
                                            {"fields",
                                             {{"text", "元宝"},
                                              {"fontSize", 30},
                                              {"alignment", "MiddleCenter"},
                                              {"color", "#FF000080"},
                                              {"font", "NotoSansCJK"}}}}})),
                 Obj("Bar",
                     json::array({{{"type", "Image"},
                                   {"fields",
                                    {{"type", "Filled"},
                                     {"fillAmount", 0.3},
                                     {"sprite", "progress"},
                                     {"raycastTarget", false},
                                     {"color", {0, 1, 0, 1}},
                                     {"material", {{"shader", "Custom/UI-Gray"}, {"floats", {{"_Amount", 1}}}}}}}}})),
                 Obj("Tab", json::array({{{"type", "Toggle"}, {"fields", {{"isOn", true}, {"group", "Root"}}}}})),
                 Obj("Volume",
                     json::array(
                         {{{"type", "Slider"},
                           {"fields", {{"minValue", 1}, {"maxValue", 5}, {"wholeNumbers", true}, {"value", 3.7}}}}})),
                 Obj("List",
                     json::array({{{"type", "ScrollRect"},
                                   {"fields", {{"content", "Root/List/Content"}, {"vertical", false}}}}}),
                     json::array({Obj("Content", json::array({rect}))})),
                 Obj("Ok", json::array({{{"type", "Button"}, {"fields", {{"interactable", false}}}}})),
             }))})}};
    // The ScrollRect names its own child as content, so that path can be resolved only once the
    // child exists, not while the ScrollRect's object is first being made.
    eng->scenes().Load(SceneDescription::FromJson(scene));
    auto find = [&](const std::string& path) { return eng->scenes().Find(path); };

    auto root = find("Root");
    EXPECT_EQ(root->GetComponent<Canvas>()->sortOrder, 3);
    EXPECT_EQ(root->GetComponent<CanvasGroup>()->alpha(), 1);  // clamped
    EXPECT_FALSE(root->GetComponent<CanvasGroup>()->interactable);

    auto title = find("Root/Title");
    auto text = title->GetComponent<Text>();
    EXPECT_EQ(text->text(), "元宝");
    EXPECT_EQ(text->fontSize(), 30);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(text->font(), "NotoSansCJK");
    // The last pair, 80 in hex, is 128, so alpha is 128 / 255 and not exactly 0.5.
    EXPECT_EQ(text->color(), (Color{1, 0, 0, 128.0f / 255}));
    // The root canvas covers 1000 x 500. Taking off 10 and 20 leaves 990 x 480, and the centred
    // pivot splits the rest evenly into offsets of 5 and 10.
    EXPECT_EQ(title->GetComponent<RectTransform>()->ScreenRect(), (Rect{5, 10, 990, 480}));

    auto bar = find("Root/Bar")->GetComponent<Image>();
    // This is the "type" inside the fields, the image's own mode, not the "type" beside them that
    // names the component.
    EXPECT_EQ(bar->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    EXPECT_EQ(bar->sprite(), "progress");
    EXPECT_FALSE(bar->raycastTarget());
    EXPECT_EQ(bar->color(), (Color{0, 1, 0, 1}));
    // The material is described in place by a shader name and a table of floats. A whole number in
    // that table is accepted as a float.
    EXPECT_EQ(bar->material()->shaderName(), "Custom/UI-Gray");
    EXPECT_EQ(bar->material()->GetFloat("_Amount"), 1);

    auto tab = find("Root/Tab")->GetComponent<Toggle>();
    EXPECT_TRUE(tab->isOn());
    // The path names an object, and the toggle gets the ToggleGroup component found on it.
    EXPECT_EQ(tab->group(), root->GetComponent<ToggleGroup>());

    auto volume = find("Root/Volume")->GetComponent<Slider>();
    EXPECT_EQ(volume->minValue(), 1);
    // 3.7 rounds to 4, inside the range of 1 to 5. nlohmann::json keeps object keys sorted, so the
    // order in which the fields are written above does not decide the order in which they are met.
    EXPECT_EQ(volume->value(), 4);

    auto list = find("Root/List")->GetComponent<ScrollRect>();
    EXPECT_EQ(list->content, find("Root/List/Content")->GetComponent<RectTransform>());
    EXPECT_FALSE(list->vertical);
    // Not given in the data, so it keeps its default.
    EXPECT_TRUE(list->horizontal);

    EXPECT_FALSE(find("Root/Ok")->GetComponent<Button>()->interactable());
}

TEST_F(UiTest, MalformedFieldsAreErrorsNamingComponentAndField) {
    RegisterComponents();
    // mention is the "Component.field" text that the error message must contain.
    struct Case {
        std::string type;
        json fields;
        std::string mention;
    };
    // The cases cover an unknown colour, unknown enum names, a table given as a number and a
    // vector lacking its second number. The bad "floats" is reported under the outer field,
    // Image.material.
    for (const Case& c :
         {Case{"Text", {{"color", "red"}}, "Text.color"}, Case{"Text", {{"alignment", "Middle"}}, "Text.alignment"},
          Case{"Image", {{"type", "Sliced"}}, "Image.type"},
          Case{"Image", {{"material", {{"floats", 1}}}}, "Image.material"},
          Case{"RectTransform", {{"pivot", {1}}}, "RectTransform.pivot"}}) {
        json scene = {{"name", "Bad"},
                      {"objects", json::array({Obj("X", json::array({{{"type", c.type}, {"fields", c.fields}}}))})}};
        // Either step, reading the description or loading it, may raise the error. It has to be a
        // std::runtime_error: nlohmann's own exceptions do not derive from that, so one that
        // leaked through would miss the handler and fail the test.
        try {
            eng->scenes().Load(SceneDescription::FromJson(scene));
            ADD_FAILURE() << "no error for " << c.mention;
        } catch (const std::runtime_error& e) {
            // Looks for the name anywhere in the message, which leaves the rest of the wording
            // free to change.
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
        }
    }
}

// Bad input gives an empty optional here and no exception.
TEST(ColorTest, ParsesArraysAndHexAndRejectsTheRest) {
    struct Case {
        json in;
        std::optional<Color> out;
    };
    // Hex needs the leading # and six or eight digits in either case, with alpha 1 when it is left
    // out. Arrays need three or four numbers, and one string among them rejects the whole array.
    for (const Case& c :
         {Case{"#FF8000", Color{1, 128.0f / 255, 0, 1}}, Case{"#00000000", Color{0, 0, 0, 0}},
          Case{"#ffffff80", Color{1, 1, 1, 128.0f / 255}}, Case{json::array({1, 0, 0}), Color::Red()},
          Case{json::array({0, 0, 1, 0.5}), Color{0, 0, 1, 0.5f}}, Case{"FF8000", std::nullopt},
          Case{"#FF80", std::nullopt}, Case{"#GG0000", std::nullopt}, Case{json::array({1, 0}), std::nullopt},
          Case{json::array({1, "0", 0}), std::nullopt}, Case{3, std::nullopt}})
        EXPECT_EQ(Color::FromJson(c.in), c.out) << c.in.dump();
    // 0.5 * 255 is 127.5, which is written as 80 hex, or 128. Reading the text back would give 128
    // / 255, so the round trip is not exact. Alpha is written even when it is 1.
    EXPECT_EQ((Color{1, 0.5f, 0, 1}).ToHex(), "#FF8000FF");
}
