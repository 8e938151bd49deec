// Copies of live object trees, the search for components under an object, and shaders by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentSearch.h"
#include "platform/engine/ObjectClone.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Shader.h"
#include "platform/engine/ui/ShaderLibrary.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiComponents.h"
#include "tests/platform/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testing_support::UiTest;

namespace {

// A panel with an inactive row template whose scroll view refers to its own content, and a
// button beside it.
constexpr const char* kPanel = R"({ "name": "Screen", "objects": [
  { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ], "children": [
    { "name": "Panel", "children": [
      { "name": "Row", "active": false, "position": [1, 2, 3],
        "components": [ { "type": "RectTransform", "fields": { "sizeDelta": [300, 50] } },
                        { "type": "ScrollRect", "fields": { "content": "Canvas/Panel/Row/Check" } } ],
        "children": [
          { "name": "Text1", "components": [ { "type": "Text", "fields": { "text": "row" } } ] },
          { "name": "Check", "components": [ { "type": "RectTransform" }, { "type": "Image", "fields": { "color": "#00FF00FF" } } ] } ] },
      { "name": "List" },
      { "name": "Close", "components": [ { "type": "Button" } ] } ] } ] } ] })";

// Loads the panel for each test. row is the inactive template to copy, and list is the empty
// object the copies go under.
class CloneTest : public UiTest {
protected:
    CloneTest() {
        // Comes before Load, since the description names component types by string.
        RegisterComponents();
        eng->scenes().Load(SceneDescription::Parse(kPanel));
        row = eng->scenes().Find("Canvas/Panel/Row");
        list = eng->scenes().Find("Canvas/Panel/List");
    }
    std::shared_ptr<SceneObject> row, list;
};

TEST_F(CloneTest, ACopyTakesTheTreeItsFieldsAndLiveStateAndItsOwnReferencesPointIntoTheCopy) {
    // Changed after loading, so a copy built from the scene description instead of the live
    // objects would show the old values.
    row->FindChild("Text1")->GetComponent<Text>()->SetText("changed by code");
    row->GetComponent<RectTransform>()->anchoredPosition = {7, -92};
    auto first = CloneObject(*row, list.get());
    auto second = CloneObject(*row, list.get());

    for (auto& copy : {first, second}) {
        EXPECT_EQ(copy->Name(), "Row(Clone)");
        EXPECT_EQ(copy->parent(), list.get());
        EXPECT_FALSE(copy->activeSelf());  // as the template
        EXPECT_EQ(copy->transform().localPosition.y, 2);
        // This value comes from the loaded description, the next one from the change made in code.
        EXPECT_EQ(copy->GetComponent<RectTransform>()->sizeDelta.x, 300);
        EXPECT_EQ(copy->GetComponent<RectTransform>()->anchoredPosition.y, -92);
        EXPECT_EQ(copy->FindChild("Text1")->GetComponent<Text>()->text(), "changed by code");
        // The colour text is red, green, blue and alpha in hex: FF becomes 1 and 00 becomes 0.
        EXPECT_EQ(copy->FindChild("Check")->GetComponent<Image>()->color(), (Color{0, 1, 0, 1}));
        // The scroll view of each copy moves its own content, not the template's or the other copy's.
        EXPECT_EQ(copy->GetComponent<ScrollRect>()->content, copy->FindChild("Check")->GetComponent<RectTransform>());
    }
    EXPECT_NE(first->GetComponent<ScrollRect>()->content, second->GetComponent<ScrollRect>()->content);
    // The copies are separate objects: changing one leaves the template and the other alone.
    first->FindChild("Text1")->GetComponent<Text>()->SetText("1");
    EXPECT_EQ(second->FindChild("Text1")->GetComponent<Text>()->text(), "changed by code");
    EXPECT_EQ(row->FindChild("Text1")->GetComponent<Text>()->text(), "changed by code");
    // The two copies and nothing else: list had no children of its own.
    EXPECT_EQ(list->children().size(), 2u);
}

TEST_F(CloneTest, ACopyWakesOnceActivatedAndAnUnknownComponentTypeIsAnErrorNamingTheObject) {
    auto copy = CloneObject(*row, list.get());
    // The copy starts inactive like its template, so it is activated and given a frame before its
    // components count as started.
    copy->SetActive(true);
    Frame();
    EXPECT_TRUE(copy->GetComponent<ScrollRect>()->HasStarted());

    // A local type that is not registered under any name, so the copy cannot create it.
    struct Unregistered : Component {};
    row->AddComponent<Unregistered>();
    try {
        CloneObject(*row, list.get());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message must hold the object's full path, not just its name.
        EXPECT_NE(std::string(e.what()).find("Canvas/Panel/Row"), std::string::npos) << e.what();
    }
}

TEST_F(CloneTest, GraphicsUnderAnObjectAreFoundInHierarchyOrderInactiveOnesOnlyWhenAsked) {
    auto panel = eng->scenes().Find("Canvas/Panel");
    // Graphic is a base type, so the search returns both the Text and the Image. Both lists are
    // taken while the row is inactive; the first stays empty although the panel itself is active.
    auto active = GetComponentsInChildren<Graphic>(*panel);
    auto all = GetComponentsInChildren<Graphic>(*panel, true);
    ASSERT_EQ(all.size(), 2u);  // the row's text and check mark, although the row is inactive
    EXPECT_EQ(all[0]->sceneObject().Name(), "Text1");
    EXPECT_EQ(all[1]->sceneObject().Name(), "Check");
    EXPECT_TRUE(active.empty());
    row->SetActive(true);
    // Once the row is active the default search finds the same two graphics, with no frame needed
    // in between.
    EXPECT_EQ(GetComponentsInChildren<Graphic>(*panel).size(), 2u);
    EXPECT_EQ(GetComponentsInChildren<Selectable>(*panel, true).size(), 1u);  // the button
}

// Runs without the panel scene. A content shader can be found from the loading of the scene that
// lists it until its library is destroyed, while the engine's shaders are there before any library
// and survive Remove.
TEST_F(UiTest, AContentShaderExistsWhileItsLibraryDoesAndTheEngineShadersAlways) {
    EXPECT_NE(Shader::Find("UI/Default"), nullptr);
    EXPECT_NE(Shader::Find("UI/Grayscale"), nullptr);
    EXPECT_EQ(Shader::Find("Custom/UI-Gray"), nullptr);
    RegisterComponents();
    eng->scenes().Load(SceneDescription::Parse(
        R"({ "name": "S", "objects": [ { "name": "Shaders", "components": [
             { "type": "ShaderLibrary", "fields": { "shaders": [ "Custom/UI-Gray" ] } } ] } ] })"));
    auto shader = Shader::Find("Custom/UI-Gray");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Name(), "Custom/UI-Gray");
    Object::Destroy(eng->scenes().Find("Shaders"));
    // Gone right after Destroy, without a frame, even while the test still holds the result of the
    // earlier Find.
    EXPECT_EQ(Shader::Find("Custom/UI-Gray"), nullptr);
    Shader::Remove("UI/Default");  // the engine's own cannot be taken away
    EXPECT_NE(Shader::Find("UI/Default"), nullptr);

    // A single string where a list is expected fails the load instead of being taken as a list of
    // one.
    EXPECT_THROW(eng->scenes().Load(SceneDescription::Parse(
                     R"({ "name": "S", "objects": [ { "name": "Shaders", "components": [
                          { "type": "ShaderLibrary", "fields": { "shaders": "Custom/UI-Gray" } } ] } ] })")),
                 std::runtime_error);
}

}  // namespace
