#pragma once

#include <string_view>

#include "platform/foundation/Geometry.h"

namespace platform {

// Device class 0 to 5 from the machine identifier, for capture presets, recording size and frame
// pacing; 0 is the oldest class. The environment variable VANTOR_DEVICE_CLASS (0 to 5) overrides it.
int deviceClass();
// The table behind deviceClass, for any identifier.
int deviceClassForMachine(std::string_view machine, bool phone);
// A desktop is never a phone: the tablet branches apply.
bool isPhone();
// (short side, long side) of the screen, which on a desktop is the window the GL view fills.
Size portraitScreenSize();
// The long side is more than 1.7 times the short side.
bool isTallScreen();
bool isTallScreenSize(Size portraitSize);

// Whoever shows the GL view installs the size of the screen it fills, in points (the application:
// the GL view's bounds). Until then the screen has no size and is not tall.
using ScreenSizeProvider = Size (*)();
// Thread-safe; nullptr goes back to no size. Answers the provider it replaced.
ScreenSizeProvider setScreenSizeProvider(ScreenSizeProvider provider);

// There is no permission service on Linux: the photo library (an export folder) is always
// authorised and the audio session cannot report a record permission, so no access prompt is ever due.
enum class PhotoLibraryAuthorization { NotDetermined, Restricted, Denied, Authorized };
PhotoLibraryAuthorization photoLibraryAuthorizationStatus();
bool supportsRecordPermission();

} // namespace platform
