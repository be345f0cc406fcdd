#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The folder of the application's own pictures and sounds (flat, names exact and case-sensitive).
// Found, in this order: the VANTOR_RESOURCES environment variable; the build's resource folder
// when the program runs from its build tree; ../share/vantor/resources next to the executable.
class BundleResources {
public:
    static std::filesystem::path folder();
    // The path of a resource name in the folder. Names that would leave the folder (a ".."
    // part, an absolute path) answer an empty path.
    static std::filesystem::path pathFor(std::string_view name);

    // Tests point the bundle at a folder of their own; an empty path restores the lookup.
    static void setFolderForTesting(const std::filesystem::path& folder);
};

} // namespace platform
