/*
 * Keeps the table of classes by name, with their superclass, factory and class operations, and
 * answers questions about inheritance by walking from a class up through its superclass names.
 * ClassRegistrar objects fill the table, normally during static initialisation, and Object uses it
 * to turn its C++ type into a registered name. One reader-writer lock guards both maps.
 * Superclasses are linked by name only and are not checked on registration, so an inheritance
 * query can fall short until the whole chain has been registered.
 */
#include "platform/foundation/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace platform {

// The mutex covers both maps. Entries are replaced but never erased, which the pointers returned
// by find() rely on.
struct ClassRegistry::State {
    mutable std::shared_mutex mutex;
    // std::map keeps entries at stable addresses, which find() hands out.
    std::map<std::string, ClassInfo, std::less<>> classes;
    // Maps the C++ type to the registered name; filled only by registrations that pass a type.
    std::unordered_map<std::type_index, std::string> namesByType;
};

namespace {

// Guards against a broken registration (a class named as its own ancestor) looping for ever.
constexpr int maxInheritanceDepth = 256;

// The demangler allocates its text with malloc, so it is copied and then freed. If demangling
// fails, the raw name is returned.
std::string demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && text ? text : name;
    std::free(text);
    return result;
}

} // namespace

// typeid(*this) gives the object's most derived type. An unregistered subclass therefore gets its
// own C++ name, not that of its registered base, and isKindOfClass finds no entry to start from.
std::string Object::className() const {
    std::string name = ClassRegistry::shared().nameForType(typeid(*this));
    return name.empty() ? demangled(typeid(*this).name()) : name;
}

bool Object::isKindOfClass(std::string_view ancestor) const {
    return ClassRegistry::shared().isKindOfClass(className(), ancestor);
}

// The root has an empty superclass, which ends the upward walks, and no factory, so
// create("Object") returns nullptr.
ClassRegistry::ClassRegistry() : state_(std::make_unique<State>()) {
    ClassInfo root;
    root.name = "Object";
    state_->classes.emplace(root.name, std::move(root));
    state_->namesByType.emplace(std::type_index(typeid(Object)), "Object");
}

ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::shared() {
    // Never destroyed: static objects of other files may still look classes up while exiting.
    static ClassRegistry* registry = new ClassRegistry();
    return *registry;
}

// Registering a name again replaces the whole entry, including operations added with
// setClassOperation, so operations must be added after the registration. The assignment goes into
// the existing map node, which keeps its address.
void ClassRegistry::registerClass(ClassInfo info, std::type_index type) {
    std::unique_lock lock(state_->mutex);
    state_->namesByType[type] = info.name;
    auto& slot = state_->classes[info.name];
    slot = std::move(info);
}

void ClassRegistry::registerClass(ClassInfo info) {
    std::unique_lock lock(state_->mutex);
    auto& slot = state_->classes[info.name];
    slot = std::move(info);
}

// An operation is stored only on the named class; subclasses find it through the walk in
// findClassOperation.
bool ClassRegistry::setClassOperation(std::string_view className, std::string_view opName, std::any op) {
    std::unique_lock lock(state_->mutex);
    auto it = state_->classes.find(className);
    if (it == state_->classes.end()) return false;
    it->second.classOps.insert_or_assign(std::string(opName), std::move(op));
    return true;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    std::shared_lock lock(state_->mutex);
    auto it = state_->classes.find(name);
    return it == state_->classes.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> ClassRegistry::create(std::string_view name) const {
    const ClassInfo* info = find(name);
    if (!info || !info->factory) return nullptr;
    // The factory runs after find() has released the lock, so a constructor may itself use the
    // registry.
    return info->factory();
}

bool ClassRegistry::isKindOfClass(std::string_view name, std::string_view ancestor) const {
    std::shared_lock lock(state_->mutex);
    std::string_view current = name;
    for (int depth = 0; depth < maxInheritanceDepth && !current.empty(); ++depth) {
        auto it = state_->classes.find(current);
        // The entry is looked up before the names are compared, so an unknown class is not even a
        // kind of itself.
        if (it == state_->classes.end()) return false;
        if (current == ancestor) return true;
        current = it->second.superclass;
    }
    return false;
}

std::string ClassRegistry::superclassOf(std::string_view name) const {
    const ClassInfo* info = find(name);
    return info ? info->superclass : std::string();
}

// Names are copied, so the list outlives the lock. An unregistered superclass ends the chain and
// is left out; a cycle stops at 256 names.
std::vector<std::string> ClassRegistry::superclassChain(std::string_view name) const {
    std::shared_lock lock(state_->mutex);
    std::vector<std::string> chain;
    std::string_view current = name;
    while (!current.empty() && chain.size() < std::size_t(maxInheritanceDepth)) {
        auto it = state_->classes.find(current);
        if (it == state_->classes.end()) break;
        chain.push_back(it->first);
        current = it->second.superclass;
    }
    return chain;
}

// The nearest definition wins, so a class's own operation hides one of the same name higher up.
// The pointer leads into the registry, and replacing the operation changes what it points to.
const std::any* ClassRegistry::findClassOperation(std::string_view className, std::string_view opName) const {
    std::shared_lock lock(state_->mutex);
    std::string_view current = className;
    for (int depth = 0; depth < maxInheritanceDepth && !current.empty(); ++depth) {
        auto it = state_->classes.find(current);
        if (it == state_->classes.end()) return nullptr;
        auto op = it->second.classOps.find(std::string(opName));
        if (op != it->second.classOps.end()) return &op->second;
        current = it->second.superclass;
    }
    return nullptr;
}

std::string ClassRegistry::classDefiningOperation(std::string_view className, std::string_view opName) const {
    // Follows the same order as findClassOperation, so both settle on the same class. No lock is
    // held here, since superclassChain and find each take it themselves.
    for (const std::string& name : superclassChain(className)) {
        const ClassInfo* info = find(name);
        if (info && info->classOps.count(std::string(opName)) > 0) return name;
    }
    return {};
}

std::vector<std::string> ClassRegistry::classNames() const {
    std::shared_lock lock(state_->mutex);
    std::vector<std::string> names;
    names.reserve(state_->classes.size());
    for (const auto& entry : state_->classes) names.push_back(entry.first);
    return names;
}

std::vector<std::string> ClassRegistry::subclassesOf(std::string_view ancestor) const {
    std::vector<std::string> names;
    // Works on a copied list of names because isKindOfClass locks the mutex again. The ancestor
    // itself is included when registered.
    for (const std::string& name : classNames())
        if (isKindOfClass(name, ancestor)) names.push_back(name);
    return names;
}

void ClassRegistry::forEachClass(const std::function<void(const ClassInfo&)>& visit) const {
    // The lock is free while `visit` runs, so the callback may call the registry. Classes
    // registered meanwhile are not visited.
    for (const std::string& name : classNames())
        if (const ClassInfo* info = find(name)) visit(*info);
}

std::string ClassRegistry::nameForType(std::type_index type) const {
    std::shared_lock lock(state_->mutex);
    auto it = state_->namesByType.find(type);
    return it == state_->namesByType.end() ? std::string() : it->second;
}

std::string ClassRegistrar::normalizedClassName(std::string_view name) {
    // Longest prefix first: if "::" were tried earlier, "::platform::Object" would be left as
    // "platform::Object". At most one prefix is removed.
    for (std::string_view prefix : {"::platform::", "platform::", "::"})
        if (name.substr(0, prefix.size()) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    return std::string(name);
}

// Takes its own copy of the name before the original is moved away, because classOperation needs
// it later. Only the superclass is normalised; the class name is registered as given.
ClassRegistrar::ClassRegistrar(std::string name, std::string superclass,
                               std::function<std::shared_ptr<Object>()> factory, std::type_index type)
    : name_(name) {
    ClassInfo info;
    info.name = std::move(name);
    info.superclass = normalizedClassName(superclass);
    info.factory = std::move(factory);
    ClassRegistry::shared().registerClass(std::move(info), type);
}

const ClassRegistrar& ClassRegistrar::classOperation(std::string_view opName, std::any op) const {
    // The constructor has already registered name_, so the class is found. Returning *this allows
    // several operations to be chained.
    ClassRegistry::shared().setClassOperation(name_, opName, std::move(op));
    return *this;
}

} // namespace platform
