/*
 * Answers questions about the device and its screen. The device class comes from the environment
 * when that holds a valid number, else from a table over the machine name that uname reports. The
 * screen size comes from a function held in an atomic pointer, and the remaining queries answer
 * constants.
 */
#include "platform/foundation/DeviceQueries.h"

#include <sys/utsname.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

std::atomic<ScreenSizeProvider> installedScreenSize{nullptr};

// -1 stands for no override and sends deviceClass on to the table. The whole text must be a number
// in range: "3" gives 3, while "3x", "6" and an empty value give -1.
int classFromEnvironment() {
    const char* text = std::getenv("VANTOR_DEVICE_CLASS");
    if (!text) return -1;
    int value = -1;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value > 5) return -1;
    return value;
}

std::string machineIdentifier() {
    struct utsname names {};
    if (uname(&names) != 0) return {};
    return names.machine;
}

} // namespace

int deviceClassForMachine(std::string_view machine, bool phone) {
    if (machine == "iPhone2,1") return 0;
    if (machine.starts_with("iPhone3,")) return 1;
    if (machine == "iPod4,1") return 1;
    if (machine == "iPod5,1") return 3;
    if (machine.starts_with("iPad")) return 2;
    if (machine == "i386") return 4;
    if (machine == "iPhone4,1") return 4;
    if (machine.starts_with("iPhone5,") || machine.starts_with("iPhone6,")) return 5;
    // A name such as "x86_64" matches no row, so the phone flag alone decides.
    return phone ? 5 : 2;
}

int deviceClass() {
    const int configured = classFromEnvironment();
    if (configured >= 0) return configured;
    return deviceClassForMachine(machineIdentifier(), isPhone());
}

bool isPhone() { return false; }

ScreenSizeProvider setScreenSizeProvider(ScreenSizeProvider provider) { return installedScreenSize.exchange(provider); }

Size portraitScreenSize() {
    const ScreenSizeProvider provider = installedScreenSize.load();
    if (!provider) return {};
    const Size screen = provider();
    // A 1920 x 1080 window is answered as 1080 x 1920.
    return screen.width <= screen.height ? screen : Size{screen.height, screen.width};
}

// 1080 x 1920 is tall (1920 > 1836), 768 x 1024 is not (1024 < 1305.6). The strict comparison
// keeps a zero size from being tall.
bool isTallScreenSize(Size portraitSize) { return portraitSize.height > 1.7f * portraitSize.width; }

bool isTallScreen() { return isTallScreenSize(portraitScreenSize()); }

PhotoLibraryAuthorization photoLibraryAuthorizationStatus() { return PhotoLibraryAuthorization::Authorized; }

bool supportsRecordPermission() { return false; }

} // namespace platform
