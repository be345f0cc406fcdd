/*
 * Holds one set of screen hooks for the whole process; a mutex guards replacing the set and
 * copying it out.
 */
#include "library/settings/SettingsScreens.h"

#include <mutex>

namespace {
std::mutex screensMutex;
SettingsScreens current;
} // namespace

void SettingsScreens::install(SettingsScreens screens) {
    std::lock_guard lock(screensMutex);
    current = std::move(screens);
}

SettingsScreens SettingsScreens::installed() {
    std::lock_guard lock(screensMutex);
    return current;
}
