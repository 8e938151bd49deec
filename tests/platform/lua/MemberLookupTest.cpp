// Which member a script reaches through a host object when names repeat along a chain of
// base classes, and that members and bases registered after objects were used are reached.
#include <string>

#include "tests/platform/lua/LuaFixture.h"

namespace {

using testing_support::LuaTest;

// Gives scripts a chain of three host classes in which names repeat across levels and kinds of
// member, then checks which one is reached. The text behind a member names its class and kind, so
// the answer identifies the registration that won. What reads the key from O, a Leaf object, and
// calls the value if it is a function. Methods are looked for along the whole chain from the most
// derived class up, and only then fields and properties in the same order. Later tests register
// members between reads to show that earlier lookups do not freeze the answer.
struct Root {
    std::string rootField = "Root field";
    std::string shared = "Root field";
};
struct Mid : Root {
    std::string midField = "Mid field";
};
struct Leaf : Mid {
    std::string leafField = "Leaf field";
};

// A class whose base is registered only after its objects were used.
struct LateBase {};
// The value of own is read next to the base's method, to show that the object's own members work
// before and after the base is registered.
struct LateChild : LateBase {
    int own = 1;
};

// Returns a std::string by value, so each lambda hands the script a string of its own.
std::string Say(const char* what) { return what; }

class MemberLookupTest : public LuaTest {
protected:
    MemberLookupTest() {
        auto& c = lua->classes();
        // The script name is independent of the C++ member: three different names here read
        // rootField or a field with the same text. That lets one text stand for any Root field.
        c.Class<Root>("Root")
            .Field("shared", &Root::shared)
            .Method("method", [](const Root&) { return Say("Root method"); })
            .Method("baseMethodOverField", [](const Root&) { return Say("Root method"); })
            .Field("midMethodOverRootField", &Root::rootField)
            .Field("midFieldOverRootField", &Root::rootField)
            .Property("rootOnly", [](const Root&) { return Say("Root property"); })
            .Method("staticHidesNothing", [](const Root&) { return Say("Root method"); });
        // Both names below are fields in Root. Mid repeats one as a method and one as a field, to
        // test hiding by each kind.
        c.Class<Mid>("Mid")
            .Base<Root>()
            .Method("midMethodOverRootField", [](const Mid&) { return Say("Mid method"); })
            .Field("midFieldOverRootField", &Mid::midField);
        // Leaf is the only class of the chain with a constructor, so the scripts reach the members
        // of Root and Mid through a Leaf object.
        c.Class<Leaf>("Leaf")
            .Base<Mid>()
            .Constructor<>()
            .Field("shared", &Leaf::leafField)
            .Method("method", [](const Leaf&) { return Say("Leaf method"); })
            .Field("baseMethodOverField", &Leaf::leafField)
            .Function("staticHidesNothing", [] { return Say("Leaf static function"); });
        // A method comes back as a plain function, so the object is passed explicitly. Other
        // values go through tostring, which turns a miss into the text "nil".
        Run("O = Leaf.New() "
            "function What(k) local v = O[k] if type(v) == 'function' then return v(O) end return tostring(v) end");
    }
    std::string What(const std::string& key) { return Text("return What('" + key + "')"); }
};

TEST_F(MemberLookupTest, InstanceFunctionsUpTheChainComeBeforeFieldsAndPropertiesUpTheChain) {
    struct Case {
        const char* key;
        const char* reached;
    };
    for (const Case& c : {
             Case{"shared", "Leaf field"},                // a field hides the base's field
             Case{"method", "Leaf method"},               // a method hides the base's method
             Case{"baseMethodOverField", "Root method"},  // any class's method before any field
             Case{"midMethodOverRootField", "Mid method"},
             Case{"midFieldOverRootField", "Mid field"},
             Case{"rootOnly", "Root property"},          // two bases up
             Case{"staticHidesNothing", "Root method"},  // static functions are not on objects
             Case{"missing", "nil"},
         }) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(What(c.key), c.reached);
    }
    // The static function is reached through the class table, while the same key on the object
    // gave Root's method.
    EXPECT_EQ(Text("return Leaf.staticHidesNothing()"), "Leaf static function");
}

TEST_F(MemberLookupTest, MembersAddedAfterObjectsWereReadAreReachedInTheSameOrder) {
    // Reading the name before it exists matters: a miss remembered for this key would show up as
    // "nil" in the next check.
    EXPECT_EQ(What("late"), "nil");
    auto& c = lua->classes();
    // Naming an already registered class again adds to it, and its base and earlier members stay
    // in place.
    c.Class<Mid>("Mid").Property("late", [](const Mid&) { return Say("Mid property"); });
    EXPECT_EQ(What("late"), "Mid property");
    // Root is further up than Mid, yet its method takes over, because methods anywhere in the
    // chain come before properties.
    c.Class<Root>("Root").Method("late", [](const Root&) { return Say("Root method"); });
    EXPECT_EQ(What("late"), "Root method");
    // Among methods the nearer class wins, so Leaf's now hides Root's.
    c.Class<Leaf>("Leaf").Method("late", [](const Leaf&) { return Say("Leaf method"); });
    EXPECT_EQ(What("late"), "Leaf method");
    EXPECT_EQ(What("shared"), "Leaf field");

    // LateBase is named as the base although it has no registration of its own yet. Objects of
    // LateChild can still be made and read.
    c.Class<LateChild>("LateChild").Base<LateBase>().Constructor<>().Field("own", &LateChild::own);
    Run("C = LateChild.New()");
    EXPECT_EQ(Text("return tostring(C.Hello) .. C.own"), "nil1");
    // C was created and searched for Hello before this line. The next check uses that same object,
    // not a new one.
    c.Class<LateBase>("LateBase").Method("Hello", [](const LateBase&) { return Say("hello"); });
    EXPECT_EQ(Text("return C:Hello() .. C.own"), "hello1");
}

TEST_F(MemberLookupTest, AnOverloadAddedAfterCallsIsChosenToo) {
    auto& c = lua->classes();
    c.Class<Root>("Root").Function("Pick", [](int n) { return "int " + std::to_string(n); });
    // Calling Pick while it has a single overload gives any stored choice a chance to go stale
    // before the second one is added.
    EXPECT_EQ(Text("return Root.Pick(2)"), "int 2");
    EXPECT_THAT(ErrorOf("Root.Pick('x')"), testing::HasSubstr("arguments (string) do not match (int)"));
    // Registering the same name again adds an overload and does not replace the first: 2 still
    // reaches the int version and 'x' now reaches the string version.
    c.Class<Root>("Root").Function("Pick", [](const std::string& s) { return "string " + s; });
    EXPECT_EQ(Text("return Root.Pick('x')"), "string x");
    EXPECT_EQ(Text("return Root.Pick(2)"), "int 2");
}

}  // namespace
