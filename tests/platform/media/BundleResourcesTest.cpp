#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/BundleResources.h"
#include "tests/support/TempHome.h"

using platform::BundleResources;
namespace fs = std::filesystem;

namespace {

TEST(BundleResources, FolderComesFromTheOverrideThenTheEnvironment)
{
    const char* saved = std::getenv("VANTOR_RESOURCES");
    const std::string previous = saved != nullptr ? saved : "";

    ::setenv("VANTOR_RESOURCES", "/tmp/vantor-resources-from-env", 1);
    EXPECT_EQ(BundleResources::folder(), "/tmp/vantor-resources-from-env");
    BundleResources::setFolderForTesting("/tmp/vantor-test-bundle");
    EXPECT_EQ(BundleResources::folder(), "/tmp/vantor-test-bundle");
    EXPECT_EQ(BundleResources::pathFor("map-sepia.png"), "/tmp/vantor-test-bundle/map-sepia.png");
    BundleResources::setFolderForTesting({});
    ::unsetenv("VANTOR_RESOURCES");
    EXPECT_FALSE(BundleResources::folder().empty());

    if (saved != nullptr)
        ::setenv("VANTOR_RESOURCES", previous.c_str(), 1);
}

class BundleResourcesLookup : public TempHomeTest {};

// An installed program reads the resources installed beside it even while a build tree (or its own
// copy of one) is on the machine, and a program in the build tree needs no install.
TEST_F(BundleResourcesLookup, FolderFollowsWhereTheProgramLies)
{
    const fs::path build = homePath() / "build";
    const fs::path buildResources = build / "resources";
    const fs::path prefix = homePath() / "prefix";
    const fs::path installedResources = prefix / "share" / "vantor" / "resources";
    fs::create_directories(buildResources);
    fs::create_directories(build / "tools");
    fs::create_directories(prefix / "bin");
    fs::create_directories(installedResources);
    fs::create_directories(homePath() / "elsewhere" / "bin");

    struct Case {
        fs::path executable;
        fs::path folder;
    };
    const Case cases[] = {
        {build / "vantor", buildResources},
        {build / "tools" / "vantor-render", buildResources},
        {prefix / "bin" / "vantor", installedResources},
        // A folder whose name merely starts like the build's is not inside it.
        {homePath() / "build-copy" / "vantor", homePath() / "share" / "vantor" / "resources"},
        {homePath() / "elsewhere" / "bin" / "vantor", homePath() / "elsewhere" / "share" / "vantor" / "resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable.string());
        EXPECT_EQ(BundleResources::folderForExecutable(c.executable, build, buildResources), c.folder);
    }

    // An install inside the build tree still reads its own copy.
    const fs::path staged = build / "stage";
    fs::create_directories(staged / "share" / "vantor" / "resources");
    EXPECT_EQ(BundleResources::folderForExecutable(staged / "bin" / "vantor", build, buildResources),
              staged / "share" / "vantor" / "resources");
}

TEST(BundleResources, NamesCannotLeaveTheFolder)
{
    for (const char* name : {"", "../secret.png", "sub/../../x.png", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(BundleResources::pathFor(name).empty());
    }
}

} // namespace
