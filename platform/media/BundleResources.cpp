#include "platform/media/BundleResources.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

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

std::filesystem::path installedFolder()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (executable.parent_path() / ".." / "share" / "vantor" / "resources").lexically_normal();
}

std::filesystem::path lookUpFolder()
{
    if (const char* fromEnvironment = std::getenv("VANTOR_RESOURCES"); fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
#ifdef VANTOR_BUILD_RESOURCES
    std::error_code error;
    if (std::filesystem::is_directory(VANTOR_BUILD_RESOURCES, error))
        return VANTOR_BUILD_RESOURCES;
#endif
    return installedFolder();
}

} // namespace

std::filesystem::path BundleResources::folder()
{
    {
        std::lock_guard<std::mutex> lock(overrideMutex());
        if (!overrideFolder().empty())
            return overrideFolder();
    }
    return lookUpFolder();
}

std::filesystem::path BundleResources::pathFor(std::string_view name)
{
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute())
        return {};
    for (const auto& part : relative) {
        if (part == "..")
            return {};
    }
    return folder() / relative;
}

void BundleResources::setFolderForTesting(const std::filesystem::path& folder)
{
    std::lock_guard<std::mutex> lock(overrideMutex());
    overrideFolder() = folder;
}

} // namespace platform
