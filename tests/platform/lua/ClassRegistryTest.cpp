// Registering host classes into Lua: placement, members, access, overloads, identity,
// exceptions, base classes, text form and equality; and the same registry's reflection.
#include "platform/engine/SceneObject.h"
#include "tests/platform/lua/BindingTestClasses.h"
#include "tests/platform/lua/LuaFixture.h"

namespace {

using namespace binding_test;
using engine::LogType;
using engine::lua::Access;
using engine::lua::LuaValue;
using engine::lua::ReflectionError;
using testing::HasSubstr;
using testing_support::LuaTest;

// Registers the test classes anew for each test. The base constructor has already made the Lua
// state by the time this one runs, so the registry can be used straight away.
class ClassRegistryTest : public LuaTest {
protected:
    ClassRegistryTest() {
        auto& c = lua->classes();
        // Three ways to be writable or not: AppName is const in C++ and gets no access flag, the
        // root is assignable, and Version could be assigned in C++ but is closed to scripts by the
        // flag.
        c.Class<Constants>("AppClientDefineConst")
            .Constructor<>()
            .StaticField("AppName", &Constants::AppName)
            .StaticField("_FrameworkRoot", &Constants::FrameworkRoot)
            .StaticField("Version", &Constants::Version, Access::ReadOnly);
        // Both constructors are reached through New. Where a lambda stands in for a member, its
        // first parameter is the object. A property without a setter, such as "doubled", can only
        // be read.
        c.Class<Counter>("Pevrin.Counter")
            .Constructor<>()
            .Constructor<int>()
            .Field("value", &Counter::value)
            .Field("label", &Counter::label, Access::ReadOnly)
            .Method("Add", &Counter::Add)
            .Method("Twice", [](const Counter& self) { return self.value * 2; })
            .Property("current", &Counter::Get, &Counter::Set)
            .Property("doubled", [](const Counter& self) { return self.value * 2; });
        // The casts are needed because the bare name of an overloaded function does not say which
        // one is meant. The order of registration matters too: it is the order of the signatures
        // in error texts and of the overload list.
        c.Class<Tools>("Pevrin.Deep.Tools")
            .Function("Pick", static_cast<std::string (*)(int, int)>(&Tools::Pick))
            .Function("Pick", static_cast<std::string (*)(float, float)>(&Tools::Pick))
            .Function("Pick", static_cast<std::string (*)(const std::string&)>(&Tools::Pick))
            .Function("Pick", static_cast<std::string (*)()>(&Tools::Pick))
            .Function("Fail", &Tools::Fail)
            .Function("Reverse", &Tools::Reverse)
            .Function("Optional", &Tools::Optional)
            .Function("MoodValue", &Tools::MoodValue)
            .Function("Mixed", &Tools::Mixed)
            .Function("Sum", &Tools::Sum)
            .Function("CallTwice", &Tools::CallTwice)
            .RawFunction("RaiseLua", [](lua_State* L) { return luaL_error(L, "raised by the raw function"); })
            .RawFunction("ThrowRaw", [](lua_State*) -> int { throw std::logic_error("thrown by the raw function"); });
        // The derived class first: its base is linked when the base arrives.
        c.Class<FancyWidget>("FancyWidget").Base<Widget>().Field("style", &FancyWidget::style);
        // Completes the pair: the derived class above named this one as its base before it was
        // known here.
        c.Class<Widget>("Widget").Field("clicks", &Widget::clicks).Method("Click", &Widget::Click);
    }
    // Owner of the components the tests add. Its name is the first half of their text form, as in
    // "Button (Widget)".
    std::shared_ptr<engine::SceneObject> object = engine::SceneObject::Create("Button");
};

TEST_F(ClassRegistryTest, ClassesSitInTablesPerNamespace) {
    // The dots in a registered name become nested tables, so "Pevrin.Deep.Tools" sits two levels
    // down and a name without dots is a global.
    EXPECT_EQ(Text("return type(Pevrin) .. type(Pevrin.Counter) .. type(Pevrin.Deep.Tools) .. type(Widget)"),
              "tabletabletabletable");
    EXPECT_EQ(Text("return Host.TypeName(Pevrin.Deep.Tools)"), "Pevrin.Deep.Tools");
    ASSERT_NE(lua->classes().FindClass("Pevrin.Counter"), nullptr);
    EXPECT_TRUE(lua->classes().FindClass("Pevrin.Counter")->constructible());
    EXPECT_EQ(lua->classes().FindClass("Nope"), nullptr);
    // This C++ type is registered already, and a second name for it must be refused.
    EXPECT_THROW(lua->classes().Class<Widget>("Other.Widget"), std::invalid_argument);
}

TEST_F(ClassRegistryTest, ReadOnlyMembersRefuseAssignmentByName) {
    EXPECT_EQ(Text("return AppClientDefineConst.AppName"), "Corvane");
    // The text carries the full registered name, so a script author can find the member from the
    // message alone.
    EXPECT_THAT(ErrorOf("AppClientDefineConst.AppName = 'x'"), HasSubstr("AppClientDefineConst.AppName is read-only"));
    EXPECT_THAT(ErrorOf("AppClientDefineConst.Version = 4"), HasSubstr("AppClientDefineConst.Version is read-only"));
    EXPECT_THAT(ErrorOf("local c = Pevrin.Counter.New() c.label = 'x'"),
                HasSubstr("Pevrin.Counter.label is read-only"));
    EXPECT_THAT(ErrorOf("local c = Pevrin.Counter.New() c.doubled = 1"),
                HasSubstr("Pevrin.Counter.doubled is read-only"));
    // The refused assignment must not have reached the C++ value either.
    EXPECT_EQ(Constants::AppName, "Corvane");

    // Writes through to the C++ static itself, and nothing sets it back, so a later test in the
    // same process must not count on the initial value.
    Run("AppClientDefineConst._FrameworkRoot = 'Other'");
    EXPECT_EQ(Constants::FrameworkRoot, "Other");
    EXPECT_THAT(ErrorOf("AppClientDefineConst._FrameworkRoot = {}"), HasSubstr("expects string, got table"));
    // Assigning an unknown member raises an error, while reading one gives nil, as the next test
    // shows.
    EXPECT_THAT(ErrorOf("local c = Pevrin.Counter.New() c.nothing = 1"),
                HasSubstr("Pevrin.Counter has no field 'nothing'"));
}

TEST_F(ClassRegistryTest, InstancesFieldsPropertiesAndConstructors) {
    // Starts at 5, Add makes 7, and reading and writing the field makes 8.
    EXPECT_EQ(Number("local c = Pevrin.Counter.New(5) c:Add(2) c.value = c.value + 1 return c.value"), 8);
    // The setter stores 21, then the property and the method each give 42, so the sum is 84.
    EXPECT_EQ(Number("local c = Pevrin.Counter.New() c.current = 21 return c.doubled + c:Twice()"), 84);
    EXPECT_EQ(Text("return Pevrin.Counter.New().label"), "counter");
    EXPECT_TRUE(Run("return Pevrin.Counter.New().missing")[0].isNil());
    // With a dot no object is passed, so 2 arrives in its place; the error then hints at the
    // colon.
    EXPECT_THAT(ErrorOf("local c = Pevrin.Counter.New() c.Add(2)"), HasSubstr("call it with ':'"));
    EXPECT_THAT(ErrorOf("Pevrin.Counter.New('x')"),
                HasSubstr("Pevrin.Counter.New: arguments (string) do not match () or (int)"));
}

TEST_F(ClassRegistryTest, OverloadsByCountAndType) {
    struct Case {
        const char* call;
        const char* result;
    };
    // Two whole numbers take the int version, and one fraction moves the call to float. No
    // overload takes a single number, so Pick(7) falls to the string version and 7 is turned into
    // text.
    for (const Case& c : {Case{"Pick(1, 2)", "int:3"}, Case{"Pick(1.5, 2)", "float:3.5"}, Case{"Pick('a')", "string:a"},
                          Case{"Pick(7)", "string:7"}, Case{"Pick()", "none"}}) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(Text(std::string("return Pevrin.Deep.Tools.") + c.call), c.result);
    }
    // When nothing fits, the message lists what was passed and each signature that was tried, in
    // order of registration.
    const std::string err = ErrorOf("Pevrin.Deep.Tools.Pick({}, 1)");
    EXPECT_THAT(err, HasSubstr("Pevrin.Deep.Tools.Pick: arguments (table, number) do not match"));
    EXPECT_THAT(err, HasSubstr("(int, int) or (float, float) or (string) or ()"));
}

TEST_F(ClassRegistryTest, ALoneOverloadExplainsArgumentsThatDoNotFitAndKeepsItsOwnErrors) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Two kinds of failure are kept apart. An argument of the wrong type gets the "do not match"
    // text, whereas 2^40 is a number and so fits the signature, but fails when converted because
    // an int cannot hold it. An exception from the function itself keeps its own text.
    for (const Case& c : {
             Case{"Pevrin.Counter.New():Add('x')",
                  "Pevrin.Counter.Add: arguments (Pevrin.Counter, string) do not match "
                  "(Pevrin.Counter, int)"},
             Case{"Pevrin.Counter.New():Add(true)", "arguments (Pevrin.Counter, boolean) do not match"},
             Case{"Pevrin.Counter.Add(1, 2)", "arguments (number, number) do not match (Pevrin.Counter, int)"},
             Case{"Pevrin.Deep.Tools.Fail({})", "Pevrin.Deep.Tools.Fail: arguments (table) do not match (int)"},
             Case{"Pevrin.Counter.New():Add(2^40)", "Pevrin.Counter.Add: the number"},  // fits, out of range
             Case{"Pevrin.Deep.Tools.Fail(1)", "Pevrin.Deep.Tools.Fail: disk on fire"},
         }) {
        SCOPED_TRACE(c.script);
        EXPECT_THAT(ErrorOf(c.script), HasSubstr(c.error));
    }
    // 2.9 becomes 2 before the call, so 1 + 2 = 3.
    EXPECT_EQ(Number("local c = Pevrin.Counter.New(1) c:Add(2.9) return c.value"), 3);  // a fraction is cut
}

// A lone overload's arguments are checked on the script side before the host is called;
// what is accepted, converted and refused is the same as when the host checks them.
TEST_F(ClassRegistryTest, ALoneOverloadTakesAndRefusesTheSameArgumentsWhereverTheyAreChecked) {
    struct Case {
        const char* args;
        const char* result;  // or the error's text
    };
    // The numeric string '1' is refused for an int here, although plain Lua arithmetic would
    // accept it. Missing and surplus arguments are refused alike, and nil passes for the bool but
    // an absent last number does not.
    for (const Case& c : {
             Case{"1, true, 2.5", "1 yes 2.5"}, Case{"1, nil, 2", "1 no 2.0"},  // nil is false
             Case{"2.9, false, 1", "2 no 1.0"},                                 // a fraction is cut
             Case{"'1', true, 1", "arguments (string, boolean, number) do not match (int, boolean, number)"},
             Case{"1, 'x', 1", "arguments (number, string, number) do not match"},
             Case{"1, true, '2'", "arguments (number, boolean, string) do not match"},
             Case{"1, true", "arguments (number, boolean) do not match"},
             Case{"1, true, 2, 3", "arguments (number, boolean, number, number) do not match"},
             Case{"2^40, true, 1", "Pevrin.Deep.Tools.Mixed: the number"},  // fits, out of range
         }) {
        SCOPED_TRACE(c.args);
        const std::string call = std::string("Pevrin.Deep.Tools.Mixed(") + c.args + ")";
        // pcall turns a raised error into an ordinary result, so one comparison serves the
        // accepted rows as well as the refused ones.
        const std::string result = Text("local ok, r = pcall(function() return " + call + " end) return tostring(r)");
        EXPECT_THAT(result, HasSubstr(c.result));
    }
    // Called directly to see the position in front: the fixture names its chunk "=test", which Lua
    // shows as "test", followed by the line of the call.
    EXPECT_THAT(ErrorOf("local x = Pevrin.Deep.Tools.Mixed('1')"),
                HasSubstr("test:1: Pevrin.Deep.Tools.Mixed: arguments"));
}

TEST_F(ClassRegistryTest, ConversionsOfBytesOptionalsEnumsArraysAndCallbacks) {
    // The zero byte in the middle must survive both ways. The expected string needs its explicit
    // length of 3, since it would otherwise end at the zero.
    EXPECT_EQ(Text("return Pevrin.Deep.Tools.Reverse('a\\0b')"), std::string("b\0a", 3));
    EXPECT_EQ(Text("return Pevrin.Deep.Tools.Optional(1)"), "only 1");
    // An absent second argument arrives as an empty optional, a given one as its value, so 1 + 2
    // gives "3".
    EXPECT_EQ(Text("return Pevrin.Deep.Tools.Optional(1, 2)"), "3");
    // The number 7 becomes the enum value Angry, and the function returns ten times that.
    EXPECT_EQ(Number("return Pevrin.Deep.Tools.MoodValue(7)"), 70);
    EXPECT_EQ(Number("return Pevrin.Deep.Tools.Sum({1, 2, 3, 4})"), 10);
    // The script function is called with 1 and 2, giving 10 + 20.
    EXPECT_EQ(Number("return Pevrin.Deep.Tools.CallTwice(function(x) return x * 10 end)"), 30);
    // The position in the message counts from 1, as Lua arrays do.
    EXPECT_THAT(ErrorOf("Pevrin.Deep.Tools.Sum({1, 'x'})"), HasSubstr("element 2 of the array is not a int"));
    EXPECT_THAT(ErrorOf("Pevrin.Deep.Tools.Optional(2^40)"), HasSubstr("out of range for int"));
}

TEST_F(ClassRegistryTest, ACppExceptionBecomesALuaErrorAndTheHostGoesOn) {
    const std::string err = ErrorOf("Pevrin.Deep.Tools.Fail(1)");
    EXPECT_THAT(err, HasSubstr("Pevrin.Deep.Tools.Fail: disk on fire"));
    // The error must point at the script line that made the call.
    EXPECT_THAT(err, HasSubstr("test:1:"));  // where the script called it
    // Uncaught in a call from the host: logged, and the next call runs.
    Run("function Boom() Pevrin.Deep.Tools.Fail(1) end");
    // An empty result is how the host learns of the failure; the exception does not travel on into
    // C++ code.
    EXPECT_FALSE(lua->CallFunction("Boom").has_value());
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("disk on fire"));
    // A further call shows that the state is still usable after the error.
    EXPECT_EQ(Text("return Pevrin.Deep.Tools.Pick('still')"), "string:still");
}

TEST_F(ClassRegistryTest, ALuaErrorInsideABoundFunctionPassesThroughUntouched) {
    // A Lua error raised inside a C function of ours is not mistaken for a C++ exception.
    EXPECT_EQ(ErrorOf("Pevrin.Deep.Tools.RaiseLua()"), "test:1: raised by the raw function");
    EXPECT_THAT(ErrorOf("Pevrin.Deep.Tools.ThrowRaw()"),
                HasSubstr("Pevrin.Deep.Tools.ThrowRaw: thrown by the raw function"));
    // The callback's error is logged and its result defaults; the host function still returns.
    EXPECT_EQ(Number("return Pevrin.Deep.Tools.CallTwice(function(x) if x == 1 then error('first') end return 5 end)"),
              5);
    // The call with 1 raises and counts as 0, the call with 2 returns 5, and the sum is 5. The
    // failure itself can be seen in the log alone.
    EXPECT_THAT(LinesOf(LogType::Error).back().text, HasSubstr("first"));
}

TEST_F(ClassRegistryTest, EngineObjectsKeepTheirIdentity) {
    auto widget = object->AddComponent<Widget>();
    // rawequal ignores any equality metamethod, so true means both arguments are the very same Lua
    // object and not two handles that compare equal. Keep stores the object in a global for the
    // later steps.
    Run("function Same(a, b) return rawequal(a, b), a == b end function Keep(w) Kept = w end");
    auto r = lua->CallFunction("Same", widget, widget);
    EXPECT_EQ(r->at(0).AsBool(), true);
    lua->CallFunction("Keep", widget);
    // Now one argument is typed as the base class. The handle's static type must not lead to a
    // second Lua object for the same component.
    auto again = lua->CallFunction("Same", std::shared_ptr<engine::Component>(widget), widget);
    EXPECT_EQ(again->at(0).AsBool(), true);
    EXPECT_EQ(Number("Kept:Click() return Kept.clicks"), 1);
    // The script's click is visible here because it acted on the component itself, not on a copy.
    EXPECT_EQ(widget->clicks, 1);
    EXPECT_EQ(Text("return tostring(Kept)"), "Button (Widget)");
}

TEST_F(ClassRegistryTest, DerivedObjectsReachTheirBaseMembersAndCompareEqual) {
    auto fancy = object->AddComponent<FancyWidget>();
    // Pushed as a Widget handle, the object still shows as its own registered class.
    lua->SetGlobal("F", lua->classes().Wrap(std::shared_ptr<Widget>(fancy)));
    // Two clicks through the inherited method, so the pieces are "fancy", "2" and the name of the
    // derived class.
    EXPECT_EQ(Text("F:Click() F:Click() return F.style .. F.clicks .. Host.TypeName(F)"), "fancy2FancyWidget");
    // The derived class offers the same function value as its base, not a wrapper of its own.
    EXPECT_EQ(Text("return FancyWidget.Click == Widget.Click and 'inherited' or 'not'"), "inherited");
    EXPECT_EQ(Text("return tostring(F)"), "Button (FancyWidget)");
    EXPECT_EQ(Text("return tostring(Host.IsNull(F))"), "false");
    // The script still holds F and the test still holds its pointer, yet from here on the object
    // counts as null and shows as "null".
    engine::Object::Destroy(fancy);
    EXPECT_EQ(Text("return tostring(Host.IsNull(F)) .. ',' .. tostring(F) .. ',' .. tostring(Host.IsNull(nil))"),
              "true,null,true");
    // A call on the destroyed object must end in a Lua error rather than run the method.
    EXPECT_THAT(ErrorOf("F:Click()"), HasSubstr("object has been destroyed"));
}

TEST_F(ClassRegistryTest, ObjectsScriptsDropAreCollected) {
    // Watches the counter without keeping it alive, which an ordinary shared pointer here would
    // do.
    std::weak_ptr<Counter> weak;
    {
        auto counter = std::make_shared<Counter>(1);
        weak = counter;
        lua->CallFunction("print", counter);
    }
    // The test's own pointer went with the block, so what still keeps the counter is a reference
    // on the Lua side, and collecting must release it.
    EXPECT_FALSE(weak.expired());
    lua->Collect();
    lua->Collect();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ClassRegistryTest, ReflectionCallsMembersByName) {
    auto& c = lua->classes();
    auto counter = std::make_shared<Counter>(10);
    // The wrapped value refers to the same counter, so what is done through it can be checked on
    // the C++ object.
    const LuaValue target = c.Wrap(counter);
    // 10 + 5 = 15, which the field then shows and the property doubles to 30. Writing 2 through
    // "current" goes through the setter.
    EXPECT_EQ(*c.Invoke(target, "Add", {LuaValue(5)}).AsNumber(), 15);
    EXPECT_EQ(*c.GetField(target, "value").AsNumber(), 15);
    EXPECT_EQ(*c.GetProperty(target, "doubled").AsNumber(), 30);
    c.SetMember(target, "current", LuaValue(2));
    EXPECT_EQ(counter->value, 2);

    // Stands for the class itself, the target needed for static functions and fields where there
    // is no instance.
    const LuaValue tools = c.TypeValue(c.FindClass("Pevrin.Deep.Tools"));
    // Overloads are chosen as for a script: 2.5 rules out the int version, and the sum is 3.5.
    EXPECT_EQ(*c.Invoke(tools, "Pick", {LuaValue(2.5), LuaValue(1)}).AsString(), "float:3.5");
    EXPECT_EQ(c.ClassOf(tools), c.FindClass("Pevrin.Deep.Tools"));
    const LuaValue constants = c.TypeValue(c.FindClass("AppClientDefineConst"));
    EXPECT_EQ(*c.GetField(constants, "AppName").AsString(), "Corvane");

    struct Failure {
        std::function<void()> call;
        const char* message;
    };
    // Fields and properties are looked up strictly by kind: "doubled" is no field and "value" is
    // no property, though a script reads both in the same way. The last row calls an instance
    // method on the class, which has no object to run on.
    for (const Failure& f : {
             Failure{[&] { c.GetField(target, "nothing"); }, "field 'nothing' not found on Pevrin.Counter"},
             Failure{[&] { c.GetField(target, "doubled"); }, "field 'doubled' not found on Pevrin.Counter"},
             Failure{[&] { c.GetProperty(target, "value"); }, "property 'value' not found"},
             Failure{[&] { c.Invoke(target, "Nope", {}); }, "method 'Nope' not found on Pevrin.Counter"},
             Failure{[&] { c.Invoke(tools, "Fail", {LuaValue(1)}); }, "disk on fire"},
             Failure{[&] { c.Invoke(tools, "Pick", {LuaValue(true)}); }, "do not match"},
             Failure{[&] { c.Invoke(LuaValue(3), "Add", {}); }, "not a host object or class"},
             Failure{[&] { c.SetMember(constants, "AppName", LuaValue("x")); },
                     "AppClientDefineConst.AppName is read-only"},
             Failure{[&] { c.Invoke(c.TypeValue(c.FindClass("Pevrin.Counter")), "Add", {LuaValue(1)}); },
                     "instance method"},
         }) {
        SCOPED_TRACE(f.message);
        // Caught by hand because the text is checked as well as the type; the line after the call
        // reports a failure that never came.
        try {
            f.call();
            ADD_FAILURE() << "no error";
        } catch (const ReflectionError& e) {
            EXPECT_THAT(e.what(), HasSubstr(f.message));
        }
    }
    // Reflection reports by throwing and leaves the log empty, unlike a failed call into Lua.
    EXPECT_TRUE(LinesOf(LogType::Error).empty());  // the caller decides what to log
}

TEST_F(ClassRegistryTest, MembersAreListedForTheHost) {
    const auto* fancy = lua->classes().FindClass("FancyWidget");
    std::vector<std::string> names;
    // The list covers the class's own members and the inherited ones, even though this class was
    // registered before its base. Their order is left open by the check below.
    for (const auto* m : fancy->AllMembers()) names.push_back(m->name);
    EXPECT_THAT(names, testing::UnorderedElementsAre("style", "clicks", "Click"));
    const auto* pick = lua->classes().FindClass("Pevrin.Deep.Tools")->FindMember("Pick");
    // Stops the test before the pointer is used below.
    ASSERT_NE(pick, nullptr);
    // Registering the same name four times makes one member with four overloads, not four members.
    EXPECT_EQ(pick->overloads.size(), 4u);
    EXPECT_EQ(pick->overloads[0].Signature(lua->classes()), "(int, int)");
}

}  // namespace
