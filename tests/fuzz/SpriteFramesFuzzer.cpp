// Sprite-frame lists of the games: frames cut from a bundle picture, taken whole or not at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "SceneBundle.h"
#include "platform/scenegraph/SceneSpriteFrames.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::prepareSceneBundle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& frames = platform::SceneSpriteFrames::shared();
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (frames.addSpriteFramesWithText(text, "fuzz.plist", &error))
        (void)frames.spriteFrameByName("red.png");
    frames.removeSpriteFrames();
    return 0;
}
