/*
 * Checks a registry that maps class names to factories, superclasses and named class operations.
 * The small class family below is registered at file scope by macros, and the tests then query the
 * one shared registry by name. Its answers follow the superclass named in a registration and not
 * the C++ base class, which the circle makes visible. Operations are looked up along that
 * registered chain, and a caller must ask for the exact type that was stored.
 */
#include "platform/foundation/ClassRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::ClassRegistry;

namespace {

using VariantList = std::function<std::vector<std::string>()>;

} // namespace

class RegistryTestShape : public platform::Object {
public:
    // The default of 0 lets a test tell a real square, which answers 4, from a plain shape.
    virtual int corners() const { return 0; }
};
class RegistryTestPolygon : public RegistryTestShape {};
class RegistryTestSquare : public RegistryTestPolygon {
public:
    int corners() const override { return 4; }
};
// Derives from the shape in C++ but is registered further down with platform::Object as its
// superclass, so the registry does not count it as a shape.
class RegistryTestCircle : public RegistryTestShape {};
// Has no registration on purpose; the last test needs a class that the registry does not know.
class RegistryTestUnregistered : public RegistryTestSquare {};

// The lambda is wrapped in VariantList because the lookup compares the stored type. A bare lambda
// would be stored under its own type and a query for VariantList would not find it.
VANTOR_REGISTER_ROOT_CLASS(RegistryTestShape)
    .classOperation("variants", VariantList([] { return std::vector<std::string>{"shape"}; }));
// An abstract class can be found and takes part in chains and operation lookup, but create()
// answers null for it.
VANTOR_REGISTER_ABSTRACT_CLASS(RegistryTestPolygon, RegistryTestShape)
    .classOperation("notVariant", true);
VANTOR_REGISTER_CLASS(RegistryTestSquare, RegistryTestPolygon)
    .classOperation("variants", VariantList([] { return std::vector<std::string>{"small", "large"}; }));
VANTOR_REGISTER_CLASS(RegistryTestCircle, platform::Object);

TEST(ClassRegistry, CreatesRegisteredClassesByName) {
    auto& registry = ClassRegistry::shared();
    auto square = registry.createAs<RegistryTestShape>("RegistryTestSquare");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->corners(), 4);
    EXPECT_EQ(square->className(), "RegistryTestSquare");
    EXPECT_EQ(registry.create("RegistryTestPolygon"), nullptr) << "abstract classes have no factory";
    EXPECT_NE(registry.find("RegistryTestPolygon"), nullptr);
    EXPECT_EQ(registry.create("NoSuchClass"), nullptr);
    EXPECT_EQ(registry.create("Vantor.RegistryTestSquare"), nullptr) << "prefixes are the caller's business";
    // The square is created, but it is no circle, so the typed form answers null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(registry.createAs<RegistryTestCircle>("RegistryTestSquare"), nullptr);
}

TEST(ClassRegistry, SuperclassChainsAndKinds) {
    auto& registry = ClassRegistry::shared();
    // The chain starts with the class itself and ends at the root, nearest ancestor first.
    EXPECT_EQ(registry.superclassChain("RegistryTestSquare"),
              (std::vector<std::string>{"RegistryTestSquare", "RegistryTestPolygon", "RegistryTestShape", "Object"}));
    EXPECT_EQ(registry.superclassOf("RegistryTestCircle"), "Object") << "platform::Object registers as Object";
    // A class counts as its own kind, the relation does not hold downwards, and an unknown name on
    // either side answers false.
    struct Case {
        const char* name;
        const char* ancestor;
        bool kind;
    } cases[] = {
        {"RegistryTestSquare", "RegistryTestSquare", true}, {"RegistryTestSquare", "RegistryTestShape", true},
        {"RegistryTestSquare", "Object", true},             {"RegistryTestShape", "RegistryTestSquare", false},
        {"RegistryTestCircle", "RegistryTestPolygon", false}, {"NoSuchClass", "Object", false},
        {"RegistryTestSquare", "NoSuchClass", false},
    };
    for (const Case& c : cases) EXPECT_EQ(registry.isKindOfClass(c.name, c.ancestor), c.kind) << c.name << " " << c.ancestor;

    // An object answers for its whole chain with isKindOfClass, but isMemberOfClass accepts only
    // its exact class.
    RegistryTestSquare square;
    EXPECT_TRUE(square.isKindOfClass("RegistryTestPolygon"));
    EXPECT_FALSE(square.isMemberOfClass("RegistryTestPolygon"));
    // The list includes the class asked about and reaches indirect subclasses. The circle is
    // absent because of its registered superclass.
    EXPECT_EQ(registry.subclassesOf("RegistryTestShape"),
              (std::vector<std::string>{"RegistryTestPolygon", "RegistryTestShape", "RegistryTestSquare"}));
}

TEST(ClassRegistry, ClassOperationsAreInheritedFromTheNearestDefiner) {
    auto& registry = ClassRegistry::shared();
    const VariantList* own = registry.classOperation<VariantList>("RegistryTestSquare", "variants");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ((*own)(), (std::vector<std::string>{"small", "large"}));
    // The polygon defines no "variants" of its own, so the search moves up to the shape. The
    // square stops at its own definition and never reaches "shape".
    const VariantList* inherited = registry.classOperation<VariantList>("RegistryTestPolygon", "variants");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ((*inherited)(), std::vector<std::string>{"shape"});
    EXPECT_EQ(registry.classDefiningOperation("RegistryTestPolygon", "variants"), "RegistryTestShape");

    const bool* flag = registry.classOperation<bool>("RegistryTestSquare", "notVariant");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(*flag);
    // Lookup goes upwards only: "notVariant" belongs to the polygon, so the square has it and the
    // shape does not.
    EXPECT_FALSE(registry.respondsToClassOperation("RegistryTestShape", "notVariant"));
    EXPECT_FALSE(registry.respondsToClassOperation("RegistryTestCircle", "variants"));
    EXPECT_EQ(registry.classOperation<int>("RegistryTestSquare", "variants"), nullptr) << "wrong type answers nothing";
}

// An unregistered object answers its own type name, not that of its nearest registered ancestor,
// and asking does not register it.
TEST(ClassRegistry, UnregisteredSubclassAnswersItsTypeName) {
    RegistryTestUnregistered object;
    EXPECT_EQ(object.className(), "RegistryTestUnregistered");
    EXPECT_FALSE(ClassRegistry::shared().contains("RegistryTestUnregistered"));
}
