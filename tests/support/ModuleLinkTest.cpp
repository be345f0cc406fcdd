// Classes register themselves from their own .cpp files and nothing else refers
// to many of them; this shows that the build links every folder's objects, so
// such a class is never dropped.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/ClassRegistry.h"

namespace {

struct FolderClass {
    const char* folder;
    const char* className;
    const char* ancestor;
};

// One self-registering class from each folder that has them (library/ keeps
// stores reached through class operations, none found by name).
constexpr FolderClass folderClasses[] = {
    {"platform", "Object", "Object"},
    {"engine", "NormalEffect", "Effect"},
    {"capture", "CameraSource", "Source"},
    {"app", "LoadEffectsScene", "Scene"},
    {"effects", "SingleColorEffect", "StandardEffect"},
};

} // namespace

TEST(ModuleLink, EveryFolderContributesItsRegisteredClasses) {
    auto& registry = platform::ClassRegistry::shared();
    for (const auto& entry : folderClasses) {
        SCOPED_TRACE(std::string(entry.folder) + ": " + entry.className);
        EXPECT_TRUE(registry.contains(entry.className));
        EXPECT_TRUE(registry.isKindOfClass(entry.className, entry.ancestor));
        EXPECT_TRUE(registry.isKindOfClass(entry.className, "Object"));
    }
}
