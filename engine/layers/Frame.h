#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/effect/StandardEffect.h"

// An overlay drawn over the finished picture: borders, picture frames and vignettes. The base
// draws nothing (the choice of no frame).
//
// Class side: the frame list, twelve frames made once from spec strings "ClassName(argument)",
// each with its spec string as restore key. The list is never changed after it is built.
class Frame : public StandardEffect {
public:
    void draw() override {}

    static std::vector<std::shared_ptr<Frame>> frameList();
    // Builds the list if needed; none for a key no frame carries.
    static std::shared_ptr<Frame> frameByRestoreKey(const std::string& restoreKey);
    // A new frame from a spec string, prepared as the list prepares its entries; none when the
    // string names no frame class.
    static std::shared_ptr<Frame> createFrameFromString(const std::string& spec);
    // For tests: forgets the list.
    static void resetForTesting();
};
