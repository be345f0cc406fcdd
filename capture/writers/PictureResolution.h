#pragma once

#include <string_view>

// The cap on the pixel count of pictures taken from the camera or a movie, in megapixels: a short
// list of levels the machine can handle, a machine default and the current cap, read once from the
// user default "maxPhotoResolution". The picture writer caps its pictures by it; the resolution
// screen lists the levels and chooses one.
class PictureResolution {
public:
    static constexpr const char* defaultsKey = "maxPhotoResolution";
    static constexpr int tableSize = 10;
    static constexpr int listableLevels = 9;
    // Stands for pictures without a practical cap.
    static constexpr float uncapped = 16.0f;

    // The outcome of the one-time set-up.
    struct Levels {
        float defaultCap = 2;
        float deviceLimit = 8;
        bool slowDevice = false;
        float currentCap = 0;
        int currentIndex = 0;
        int levelCount = 0;
    };

    // The set-up for a machine identifier, the largest texture side and the stored cap (0: none).
    static Levels computeLevels(std::string_view machine, int maxTextureSize, float storedCap);

    static float currentMP();
    // How many levels the machine lists, 0 to listableLevels.
    static int levelCount();
    static int indexOfCurrentSetting();
    // Makes level `index` the cap and stores it; the last listed level lifts the cap.
    static void setIndex(int index);
    static bool useVideoPreset();
    static bool isHDSupported();

    // For tests: the next call runs the set-up again.
    static void resetForTesting();
};
