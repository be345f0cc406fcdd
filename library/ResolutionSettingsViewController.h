#pragma once

#include <string>
#include <vector>

// The level screen of the picture-size cap (PictureResolution): the labels of the levels the
// machine lists, the first marked faster and the last slower. Only the class side exists; nothing
// shows the screen yet.
class ResolutionSettingsViewController {
public:
    static std::vector<std::string> settingList();
    // Empty outside the level table.
    static std::string stringForSetting(int index);
};
