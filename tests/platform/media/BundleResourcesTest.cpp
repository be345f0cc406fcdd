#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/media/BundleResources.h"

using platform::BundleResources;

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

TEST(BundleResources, NamesCannotLeaveTheFolder)
{
    for (const char* name : {"", "../secret.png", "sub/../../x.png", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(BundleResources::pathFor(name).empty());
    }
}

} // namespace
