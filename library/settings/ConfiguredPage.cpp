/*
 * Looks up an address by its defaults key and passes openURL's answer back unchanged.
 */
#include "library/settings/ConfiguredPage.h"

#include <string>

#include "platform/foundation/URLOpening.h"
#include "platform/foundation/UserDefaults.h"

bool openConfiguredPage(const char* key) {
    const std::string url = platform::UserDefaults::standard().stringForKey(key);
    return platform::openURL(url);
}
