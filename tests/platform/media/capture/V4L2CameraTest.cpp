/*
 * Checks how V4L2 cameras are found, described and controlled, and how the capture backend is
 * chosen. The first tests use a folder of plain files or the real /dev, and skip where actual
 * video nodes would change the answer. The later ones plug simulated webcams into a folder of
 * their own and pass the same FakeWebcams object to V4L2Camera::create, so that device calls reach
 * the simulation and the test can inspect controls and open descriptors afterwards.
 */
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/V4L2Camera.h"
#include "platform/media/capture/V4L2CaptureDevice.h"
#include "tests/support/FakeWebcams.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <linux/videodev2.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

bool machineHasVideoNodes() { return !V4L2Camera::deviceNodes("/dev").empty(); }

class ScratchDirectory {
public:
    // Makes an ordinary file, enough for tests of names; opened as a camera it has to be turned
    // down.
    void touch(const std::string& name) { std::ofstream(folder_.path() / name) << "not a device"; }
    std::string path() const { return folder_.path().string(); }

private:
    ScratchFolder folder_{"vantor-v4l2"};
};

} // namespace

TEST(V4L2Camera, OrdersVideoNodesByNumberAndIgnoresOtherNames)
{
    ScratchDirectory directory;
    // By plain string order video10 would come before video2, so the result shows numeric sorting.
    // The names with no number, or with letters after \"video\" or its digits, have to drop out.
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
    // The name video0 passes the filter on names, so this file has to be rejected when it is
    // examined as a device. A missing folder counts as an empty one.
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
        // Unset and empty settings both end at the synthetic camera, but an explicit \"v4l2\" is
        // kept even though this machine has no camera for it.
        const char* backend;
    } cases[] = {{nullptr, "synthetic"}, {"", "synthetic"}, {"synthetic", "synthetic"}, {"v4l2", "v4l2"}};
    for (auto& c : cases)
        EXPECT_EQ(CaptureBackend::choose(c.setting)->name(), c.backend) << (c.setting ? c.setting : "(none)");

    CaptureBackend::setCurrent(CaptureBackend::choose("v4l2"));
    EXPECT_TRUE(CaptureDevice::devices().empty());
    EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::Video), nullptr);
    EXPECT_EQ(CaptureDevice::defaultDevice(CaptureDevicePosition::Front), nullptr);
    // The current backend is shared by the whole process, so it is reset for the tests that
    // follow. The checks above do not abort on failure, so this line is still reached.
    CaptureBackend::setCurrent(nullptr);
}

namespace {

std::filesystem::path webcamFolder()
{
    // The process id and test name keep tests that run in parallel out of each other's folders.
    // Call this only inside a running test, as there is no current test info otherwise.
    return std::filesystem::temp_directory_path() /
           ("vantor-webcams-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

} // namespace

// Two webcams make four nodes (each has a metadata node): two cameras, the first facing the user
// and the second counted as the back one, so that a swap reaches it.
TEST(V4L2Camera, ListsEachWebcamOnceWithItsNameSizesAndControls)
{
    auto webcams = std::make_shared<FakeWebcams>(webcamFolder());
    const std::string first = webcams->plugIn(FakeWebcam::yuyv());
    const std::string second = webcams->plugIn(FakeWebcam::mjpeg());
    ASSERT_EQ(V4L2Camera::deviceNodes(webcams->folder().string()).size(), 4u);

    auto camera = V4L2Camera::create(webcams->folder().string(), webcams);
    ASSERT_EQ(camera->devices().size(), 2u);
    // The cast gives access to path(), which ties each device to the node that plugIn returned.
    auto yuyv = std::dynamic_pointer_cast<V4L2CaptureDevice>(camera->devices()[0]);
    auto mjpeg = std::dynamic_pointer_cast<V4L2CaptureDevice>(camera->devices()[1]);
    ASSERT_TRUE(yuyv && mjpeg);
    EXPECT_EQ(yuyv->path(), first);
    EXPECT_EQ(mjpeg->path(), second);
    // The name is cut at 31 characters because V4L2 reports it in a field of 32 bytes with its
    // terminator.
    EXPECT_EQ(yuyv->localizedName(), "Integrated Camera: Integrated C");
    EXPECT_EQ(mjpeg->uniqueID(), "usb-0000:00:14.0-2");
    EXPECT_EQ(yuyv->position(), CaptureDevicePosition::Front);
    EXPECT_EQ(mjpeg->position(), CaptureDevicePosition::Back);
    EXPECT_EQ(webcams->openDescriptors(), 0) << "listing leaves no node open";

    EXPECT_EQ(yuyv->stillImageSize(), (PixelSize{1280, 720}));
    EXPECT_EQ(mjpeg->stillImageSize(), (PixelSize{1920, 1080}));
    for (auto& format : mjpeg->formats())
        EXPECT_NE(format.fourcc, std::uint32_t(V4L2_PIX_FMT_H264)) << "a format this layer cannot decode";
    EXPECT_TRUE(yuyv->supportsSessionPreset(CapturePreset::High));
    // The largest size of this webcam is 1280 x 720, so the larger preset is refused rather than
    // scaled up.
    EXPECT_FALSE(yuyv->supportsSessionPreset(CapturePreset::HD1920x1080));
    EXPECT_EQ(yuyv->frameSize(CapturePreset::Medium), (PixelSize{320, 240})) << "the largest that fits";

    for (auto& device : {yuyv, mjpeg}) {
        EXPECT_FALSE(device->hasFlash());
        EXPECT_FALSE(device->hasTorch());
        EXPECT_FALSE(device->isFocusPointOfInterestSupported());
        EXPECT_TRUE(device->isExposureModeSupported(CaptureDevice::ExposureMode::ContinuousAutoExposure));
    }
    // Focus support differs by webcam: the first has no automatic focus, the second has the
    // continuous kind but no single-shot focus.
    EXPECT_FALSE(yuyv->isFocusModeSupported(CaptureDevice::FocusMode::ContinuousAutoFocus));
    EXPECT_TRUE(mjpeg->isFocusModeSupported(CaptureDevice::FocusMode::ContinuousAutoFocus));
    EXPECT_FALSE(mjpeg->isFocusModeSupported(CaptureDevice::FocusMode::AutoFocus));
}

// Focus and exposure reach the webcam's own controls, as its menu offers them.
TEST(V4L2Camera, FocusAndExposureSetTheWebcamsControls)
{
    auto webcams = std::make_shared<FakeWebcams>(webcamFolder());
    const std::string path = webcams->plugIn(FakeWebcam::mjpeg());
    auto camera = V4L2Camera::create(webcams->folder().string(), webcams);
    ASSERT_EQ(camera->devices().size(), 1u);
    auto device = camera->devices()[0];
    // The settings below are changed under the configuration lock, which is released before the
    // descriptors are counted.
    ASSERT_TRUE(device->lockForConfiguration());

    EXPECT_TRUE(device->setFocusMode(CaptureDevice::FocusMode::Locked));
    // Read from the simulated webcam and not from the device object, so the value shows that the
    // setting arrived there.
    EXPECT_EQ(webcams->control(path, V4L2_CID_FOCUS_AUTO), 0);
    EXPECT_TRUE(device->setFocusMode(CaptureDevice::FocusMode::ContinuousAutoFocus));
    EXPECT_EQ(webcams->control(path, V4L2_CID_FOCUS_AUTO), 1);
    EXPECT_TRUE(device->setExposureMode(CaptureDevice::ExposureMode::ContinuousAutoExposure));
    EXPECT_EQ(webcams->control(path, V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_APERTURE_PRIORITY)
        << "the only automatic mode the webcam's menu has";
    // Neither a flash nor a focus point exists on this webcam, so the calls report false even
    // under the lock.
    EXPECT_FALSE(device->setFlashMode(CaptureDevice::FlashMode::On));
    EXPECT_FALSE(device->setFocusPointOfInterest({0.2f, 0.2f}));
    device->unlockForConfiguration();
    EXPECT_EQ(webcams->openDescriptors(), 0);
}
