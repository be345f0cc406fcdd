/*
 * Turns the levels of the picture-size cap into display labels: each level the machine lists has
 * its table entry localized, and the two ends get a speed mark around it.
 */
#include "library/ResolutionSettingsViewController.h"

#include "capture/writers/PictureResolution.h"
#include "platform/foundation/Localization.h"

namespace {

// Indexed by level; with fewer entries than tableSize the remaining pointers would be null.
constexpr const char* levelLabels[PictureResolution::tableSize] = {".5 MP", ".7 MP", "1 MP",  "2 MP",  "3 MP",
                                                                   "4 MP",  "6 MP",  "8 MP", "12 MP", "16 MP"};

std::string replaceObjectPlaceholder(std::string format, const std::string& value) {
    if (auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

} // namespace

std::vector<std::string> ResolutionSettingsViewController::settingList() {
    std::vector<std::string> list;
    for (int i = 0, count = PictureResolution::levelCount(); i < count; ++i) list.push_back(stringForSetting(i));
    return list;
}

std::string ResolutionSettingsViewController::stringForSetting(int index) {
    // The bound is the table, not levelCount, so a level past the machine's list still gets its
    // plain label.
    if (index < 0 || index >= PictureResolution::tableSize) return {};
    const std::string label = platform::localized(levelLabels[index]);
    // Tested first, so a lone level is marked faster, not slower.
    if (index == 0) return replaceObjectPlaceholder(platform::localized("<%@ (faster)"), label);
    if (index == PictureResolution::levelCount() - 1)
        return replaceObjectPlaceholder(platform::localized(">%@ (slower)"), label);
    return label;
}
