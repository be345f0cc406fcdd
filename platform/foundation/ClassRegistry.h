#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace platform {

// Root of every class the system finds by name (effects, backgrounds, frames, sticker kinds,
// archived objects).
class Object {
public:
    virtual ~Object() = default;
    // The name the class was registered under; an unregistered class answers its C++ type name.
    virtual std::string className() const;
    // This object's class is `ancestor` or inherits from it (through the registry).
    bool isKindOfClass(std::string_view ancestor) const;
    bool isMemberOfClass(std::string_view name) const { return className() == name; }
};

struct ClassInfo {
    std::string name;
    std::string superclass; // empty only for "Object"
    // Empty for abstract classes.
    std::function<std::shared_ptr<Object>()> factory;
    // Class-level operations this class defines itself (not the inherited ones), by name.
    std::map<std::string, std::any> classOps;
};

// Process-wide registry of classes by name. Classes register once, from their own .cpp, with
// VANTOR_REGISTER_CLASS; lookups are thread-safe. Names are registered as the classes are named
// (no project prefix); callers that meet prefixed names strip them themselves.
class ClassRegistry {
public:
    static ClassRegistry& shared();

    // Registers or replaces a class. The C++ type lets Object::className() answer the name.
    void registerClass(ClassInfo info, std::type_index type);
    void registerClass(ClassInfo info);
    // Adds or replaces a class operation of an already registered class; false when unknown.
    bool setClassOperation(std::string_view className, std::string_view opName, std::any op);

    // The entry or nullptr; entries stay valid for the whole run.
    const ClassInfo* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    // nullptr for an unknown or abstract class.
    std::shared_ptr<Object> create(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> createAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(create(name));
    }

    // `name` is `ancestor` or inherits from it; false when either is unknown.
    bool isKindOfClass(std::string_view name, std::string_view ancestor) const;
    bool isSubclass(std::string_view name, std::string_view ancestor) const { return isKindOfClass(name, ancestor); }
    // Superclass name, "" for the root or an unknown class.
    std::string superclassOf(std::string_view name) const;
    // The class itself first, then its superclasses up to "Object".
    std::vector<std::string> superclassChain(std::string_view name) const;

    // The operation as defined on the class or on its nearest superclass that defines it, or
    // nullptr when none does or it was stored with another type than T (store exactly T).
    template <class T>
    const T* classOperation(std::string_view className, std::string_view opName) const {
        return std::any_cast<T>(findClassOperation(className, opName));
    }
    // The class (itself or a superclass) that defines the operation, "" when none.
    std::string classDefiningOperation(std::string_view className, std::string_view opName) const;
    bool respondsToClassOperation(std::string_view className, std::string_view opName) const {
        return findClassOperation(className, opName) != nullptr;
    }

    // Every registered name, sorted.
    std::vector<std::string> classNames() const;
    // Every registered class that is `ancestor` or inherits from it, sorted by name.
    std::vector<std::string> subclassesOf(std::string_view ancestor) const;
    void forEachClass(const std::function<void(const ClassInfo&)>& visit) const;

    // Name registered for a C++ type, "" when unregistered.
    std::string nameForType(std::type_index type) const;

    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

private:
    ClassRegistry();
    ~ClassRegistry();
    const std::any* findClassOperation(std::string_view className, std::string_view opName) const;

    struct State;
    std::unique_ptr<State> state_;
};

// Registers a class during static initialisation; see VANTOR_REGISTER_CLASS.
class ClassRegistrar {
public:
    ClassRegistrar(std::string name, std::string superclass,
                   std::function<std::shared_ptr<Object>()> factory, std::type_index type);
    // Adds a class operation; chain after the macro: VANTOR_REGISTER_CLASS(A, B).classOperation(...);
    const ClassRegistrar& classOperation(std::string_view opName, std::any op) const;
    // The superclass written "platform::Object" is registered as "Object".
    static std::string normalizedClassName(std::string_view name);

private:
    std::string name_;
};

namespace detail {
template <class T>
std::shared_ptr<Object> makeRegisteredObject() {
    return std::static_pointer_cast<Object>(std::make_shared<T>());
}
} // namespace detail

} // namespace platform

#define VANTOR_REGISTRAR_NAME_(Cls) vantorClassRegistrar_##Cls

// In the class's own .cpp, at namespace scope (Cls and Super are unqualified global names):
//   VANTOR_REGISTER_CLASS(NormalEffect, StandardEffect);
//   VANTOR_REGISTER_CLASS(WarpEffect, StandardEffect)
//       .classOperation("multiEffectList", std::function<std::vector<std::string>()>(&WarpEffect::multiEffectList));
#define VANTOR_REGISTER_CLASS(Cls, Super)                                                          \
    static_assert(std::is_base_of_v<Super, Cls>, #Cls " must inherit from " #Super);               \
    [[maybe_unused]] static const ::platform::ClassRegistrar VANTOR_REGISTRAR_NAME_(Cls) =        \
        ::platform::ClassRegistrar(#Cls, #Super, &::platform::detail::makeRegisteredObject<Cls>, \
                                        typeid(Cls))

// A class that cannot be made by name (abstract, or made only by its own factories).
#define VANTOR_REGISTER_ABSTRACT_CLASS(Cls, Super)                                                 \
    static_assert(std::is_base_of_v<Super, Cls>, #Cls " must inherit from " #Super);               \
    [[maybe_unused]] static const ::platform::ClassRegistrar VANTOR_REGISTRAR_NAME_(Cls) =        \
        ::platform::ClassRegistrar(#Cls, #Super, nullptr, typeid(Cls))

// A class directly under platform::Object (also accepted: VANTOR_REGISTER_CLASS(Cls, platform::Object)).
#define VANTOR_REGISTER_ROOT_CLASS(Cls)                                                            \
    static_assert(std::is_base_of_v<::platform::Object, Cls>, #Cls " must inherit from platform::Object"); \
    [[maybe_unused]] static const ::platform::ClassRegistrar VANTOR_REGISTRAR_NAME_(Cls) =        \
        ::platform::ClassRegistrar(#Cls, "Object", &::platform::detail::makeRegisteredObject<Cls>, \
                                        typeid(Cls))
