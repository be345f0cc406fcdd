#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The folder of the application's own pictures and sounds (flat, names exact and case-sensitive).
// Found, in this order: the VANTOR_RESOURCES environment variable; ../share/vantor/resources next
// to the executable; the build's resource folder when the executable lies in its build tree.
class BundleResources {
public:
    static std::filesystem::path folder();
    // The lookup without the environment: an installed program never reads a build folder that
    // happens to be on the same machine, and one in the build tree needs no install.
    static std::filesystem::path folderForExecutable(const std::filesystem::path& executable,
                                                     const std::filesystem::path& buildTree,
                                                     const std::filesystem::path& buildResources);
    // The path of a resource name in the folder. Names that would leave the folder (a ".."
    // part, an absolute path) answer an empty path.
    static std::filesystem::path pathFor(std::string_view name);

    // Tests point the bundle at a folder of their own; an empty path restores the lookup.
    static void setFolderForTesting(const std::filesystem::path& folder);
};

} // namespace platform
