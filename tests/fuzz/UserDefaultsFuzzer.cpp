// The settings file, which the user or another program may have edited: read at launch, every
// key read as each kind the settings ask for, then a change written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzFile.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Only to know which keys to ask for; the settings read the file themselves.
std::vector<std::string> keysIn(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> keys;
    const auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    if (parsed.is_object())
        for (const auto& item : parsed.items())
            keys.push_back(item.key());
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzing::emptyScratchFolder("config") / "settings.json";
    fuzzing::writeFile(path, data, size);
    platform::UserDefaults settings(path);
    for (const std::string& key : keysIn(data, size)) {
        (void)settings.boolForKey(key);
        (void)settings.integerForKey(key);
        (void)settings.floatForKey(key);
        (void)settings.doubleForKey(key);
        (void)settings.stringForKey(key);
        (void)settings.stringArrayForKey(key);
        (void)settings.dataForKey(key);
        (void)settings.jsonForKey(key);
    }
    settings.setInteger("launchCount", settings.integerForKey("launchCount") + 1);
    (void)settings.synchronize();
    return 0;
}
