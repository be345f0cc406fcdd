#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/V4L2Camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

bool machineHasVideoNodes() { return !V4L2Camera::deviceNodes("/dev").empty(); }

class ScratchDirectory {
public:
    ScratchDirectory()
        : path_(std::filesystem::temp_directory_path() /
                ("vantor-v4l2-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path_); }
    void touch(const std::string& name) { std::ofstream(path_ / name) << "not a device"; }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(V4L2Camera, OrdersVideoNodesByNumberAndIgnoresOtherNames)
{
    ScratchDirectory directory;
    for (const char* name : {"video10", "video2", "video0", "video", "videoX", "video1a", "media0", "vbi0"})
        directory.touch(name);
    auto nodes = V4L2Camera::deviceNodes(directory.path());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(std::filesystem::path(nodes[0]).filename(), "video0");
    EXPECT_EQ(std::filesystem::path(nodes[1]).filename(), "video2");
    EXPECT_EQ(std::filesystem::path(nodes[2]).filename(), "video10");
}

TEST(V4L2Camera, NodesThatAreNotCamerasOrAMissingFolderGiveNoDevice)
{
    ScratchDirectory directory;
    directory.touch("video0");
    EXPECT_TRUE(V4L2Camera::create(directory.path())->devices().empty());
    EXPECT_TRUE(V4L2Camera::create(directory.path() + "/missing")->devices().empty());
}

TEST(V4L2Camera, AnswersNoDeviceOnAMachineWithoutCameras)
{
    if (machineHasVideoNodes())
        GTEST_SKIP() << "this machine has video nodes";
    auto camera = V4L2Camera::create();
    EXPECT_EQ(camera->name(), "v4l2");
    EXPECT_TRUE(camera->devices().empty());
}

TEST(CaptureBackend, ChoosesBySettingAndFallsBackToTheSyntheticCamera)
{
    if (machineHasVideoNodes())
        GTEST_SKIP() << "this machine has video nodes";
    struct Case {
        const char* setting;
        const char* backend;
    } cases[] = {{nullptr, "synthetic"}, {"", "synthetic"}, {"synthetic", "synthetic"}, {"v4l2", "v4l2"}};
    for (auto& c : cases)
        EXPECT_EQ(CaptureBackend::choose(c.setting)->name(), c.backend) << (c.setting ? c.setting : "(none)");

    CaptureBackend::setCurrent(CaptureBackend::choose("v4l2"));
    EXPECT_TRUE(CaptureDevice::devices().empty());
    EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::Video), nullptr);
    EXPECT_EQ(CaptureDevice::defaultDevice(CaptureDevicePosition::Front), nullptr);
    CaptureBackend::setCurrent(nullptr);
}
