/*
 * Runs a table of cases through chooseCameraPreset and checks both the preset and the presetPhoto
 * flag it returns. Device class, audio and side go in as plain values, while support is asked
 * through a callback that looks the preset up in the case's own set, so no camera is needed.
 */
#include "capture/sources/CameraPresets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::CapturePreset;

namespace {

struct PresetCase {
    // Becomes the last part of the test's name through caseName, so it must be unique in the table
    // and hold only letters, digits and underscores.
    const char* name;
    int deviceClass;
    bool captureAudio;
    bool front;
    // May be empty: the callback then refuses every preset, and Medium is still expected.
    std::set<CapturePreset> supported;
    CapturePreset expected;
    // Follows the request, not the outcome: true in the rows with neither audio nor front, even
    // where full HD is unsupported.
    bool presetPhoto;
};

const std::set<CapturePreset> all = {CapturePreset::Medium, CapturePreset::VGA640x480, CapturePreset::High,
                                     CapturePreset::HD1920x1080};

class CameraPresetsTest : public testing::TestWithParam<PresetCase> {};

std::string caseName(const testing::TestParamInfo<PresetCase>& info) { return info.param.name; }

} // namespace

TEST_P(CameraPresetsTest, ChoosesByClassSideAndModeWithFallBacks) {
    const PresetCase& c = GetParam();
    const CameraPresetChoice choice = chooseCameraPreset(
        c.deviceClass, c.captureAudio, c.front, [&c](CapturePreset preset) { return c.supported.count(preset) > 0; });
    EXPECT_EQ(choice.preset, c.expected);
    EXPECT_EQ(choice.presetPhoto, c.presetPhoto);
}

// For class 3 on the back without audio, full HD is wanted first; with that unsupported, High is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraPresetsTest,
    testing::Values(
        PresetCase{"BackPhotoTakesFullHD", 3, false, false, all, CapturePreset::HD1920x1080, true},
        PresetCase{"FrontPhotoTakesTheClassPreset", 3, false, true, all, CapturePreset::High, false},
        PresetCase{"BackVideoTakesTheClassPreset", 3, true, false, all, CapturePreset::High, false},
        PresetCase{"FrontVideoTakesTheClassPreset", 5, true, true, all, CapturePreset::High, false},
        PresetCase{"ClassZeroIsMedium", 0, true, false, all, CapturePreset::Medium, false},
        PresetCase{"ClassOneIsVGA", 1, false, true, all, CapturePreset::VGA640x480, false},
        PresetCase{"BackPhotoClassOneStillWantsFullHD", 1, false, false, all, CapturePreset::HD1920x1080, true},
        // Fall-backs: the class preset, then 640 x 480, then medium; presetPhoto stays.
        PresetCase{"NoFullHDFallsBackToTheClassPreset", 3, false, false,
                   {CapturePreset::Medium, CapturePreset::VGA640x480, CapturePreset::High}, CapturePreset::High,
                   true},
        PresetCase{"NoHighFallsBackToVGA", 3, true, true, {CapturePreset::Medium, CapturePreset::VGA640x480},
                   CapturePreset::VGA640x480, false},
        PresetCase{"NothingListedEndsAtMedium", 3, false, false, {}, CapturePreset::Medium, true},
        PresetCase{"OnlyMediumListed", 1, true, false, {CapturePreset::Medium}, CapturePreset::Medium, false}),
    caseName);
