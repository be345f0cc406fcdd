/*
 * Finds the folder of the application's resource files and turns resource names into paths under
 * it. A folder set for testing comes first, then the VANTOR_RESOURCES variable, then the folder
 * worked out from the executable's location. The test folder is guarded by a mutex, and the
 * executable's folder is computed once per process.
 */
#include "platform/media/BundleResources.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

// Built on first use, so it is ready even for callers running during static initialisation.
std::mutex& overrideMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& overrideFolder()
{
    static std::filesystem::path folder;
    return folder;
}

// Answers an empty path when the link cannot be read, which folderForExecutable() turns into the
// build's resources.
std::filesystem::path runningExecutable()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable;
}

bool liesIn(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    const auto canonicalFolder = std::filesystem::weakly_canonical(folder, error);
    if (error || canonicalFolder.empty())
        return false;
    // Compares by path components, without touching the disk: /b/bin/app against /b gives bin/app
    // and lies inside, /c/app gives ../c/app and does not. Only the folder is made canonical, so
    // path should already be.
    const auto relative = path.lexically_relative(canonicalFolder);
    return !relative.empty() && *relative.begin() != "..";
}

// Looked up once: the running executable and the folders beside it stay where they are, and the
// lookup (a link read, a status and a canonical path) would otherwise run for every line of text
// measured on every frame.
const std::filesystem::path& folderBesideExecutable()
{
#if defined(VANTOR_BUILD_DIR) && defined(VANTOR_BUILD_RESOURCES)
    static const std::filesystem::path folder =
        BundleResources::folderForExecutable(runningExecutable(), VANTOR_BUILD_DIR, VANTOR_BUILD_RESOURCES);
#else
    static const std::filesystem::path folder = BundleResources::folderForExecutable(runningExecutable(), {}, {});
#endif
    return folder;
}

std::filesystem::path lookUpFolder()
{
    // Read on each call, unlike the folder beside the executable; an empty value counts as unset.
    if (const char* fromEnvironment = std::getenv("VANTOR_RESOURCES"); fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return folderBesideExecutable();
}

} // namespace

std::filesystem::path BundleResources::folder()
{
    {
        // The lock covers both the test and the copy, and is released before the lookup.
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (!overrideFolder().empty())
            return overrideFolder();
    }
    return lookUpFolder();
}

std::filesystem::path BundleResources::folderForExecutable(const std::filesystem::path& executable,
                                                           const std::filesystem::path& buildTree,
                                                           const std::filesystem::path& buildResources)
{
    if (executable.empty())
        return buildResources;
    // For /opt/v/bin/app this is /opt/v/share/vantor/resources.
    const auto installed = (executable.parent_path() / ".." / "share" / "vantor" / "resources").lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
        return installed;
    if (!buildTree.empty() && liesIn(executable, buildTree))
        return buildResources;
    // Nothing was found, so the folder answered here may not exist.
    return installed;
}

std::filesystem::path BundleResources::pathFor(std::string_view name)
{
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute())
        return {};
    // Whole components are compared, so "a..b" passes, while "a/../b" is refused although it would
    // stay inside the folder.
    for (const auto& part : relative) {
        if (part == "..")
            return {};
    }
    return folder() / relative;
}

// An empty path removes the override.
void BundleResources::setFolderForTesting(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideFolder() = folder;
}

} // namespace platform
