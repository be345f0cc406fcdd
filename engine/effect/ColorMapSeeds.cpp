/*
 * Finds the run of seeds under a negative key in one flat table and appends an effect per seed to
 * a caller's list.
 */
#include <array>
#include <vector>

#include "engine/effect/ColorMapEffect.h"

namespace {

// Each negative key is followed by its seeds; a list ends at the next negative value.
constexpr std::array seedTable = {
    -1, 284, 276, 129, 271, 265, 119, 195, 175, 256, 259, 320, 275, 347, 49,  35,  302, 419, 23,
    -2, 107, 200, 150, 261, 401, 192, 55,  373, 84,  180, 440, 173, 157, 134, 247, 267, 65,  226,
    151, 240, 316, 144, 85,  18,  91,  197, 415, 140, 183,
    -3, 414, 242, 277, 168, 400, 422, 413, 25,  159, 205, 167, 56,  1,   211, 114, 398, 314, 208,
    10,  213, 133, 63,  53,  253, 428, 257, 59,  125, 224, 421, 156, 90,  51,  407, 460, 220, 264,
    489, 285,
    -4, 186, 45,  340, 222, 102, 37,  52,  345, 262, 170, 5,   44,  27,  298, 281, 40,  141, 417,
    207, 270, 501, 449, 366, 425, 315, 0,   0,   310, 378, 252, 154, 178, 47,  409, 458,
    -5, 273, 30,  22,  69,  188, 221, 406, 122, 278, 279, 235, 332, 370, 61,  97,
    -6, 109, 382, 424,
};

} // namespace

std::vector<std::int32_t> ColorMapEffect::seedsForKey(int key) {
    std::vector<std::int32_t> seeds;
    // Seeds sit in the same table as keys, so a search for 284 would stop at that seed and return
    // the ones after it.
    if (key >= 0) return seeds;
    auto it = seedTable.begin();
    while (it != seedTable.end() && *it != key) ++it;
    if (it == seedTable.end()) return seeds;
    // Only a negative value or the table's end closes a list, so the two zeros under -4 are kept
    // as seeds. Key -6 gives 109, 382, 424 and stops at the end.
    for (++it; it != seedTable.end() && *it >= 0; ++it) seeds.push_back(*it);
    return seeds;
}

std::vector<std::shared_ptr<Effect>>& ColorMapEffect::addSeeds(int key, std::vector<std::shared_ptr<Effect>>& list) {
    for (std::int32_t seed : seedsForKey(key)) list.push_back(withRandomSeed(seed));
    return list;
}
