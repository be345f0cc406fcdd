/*
 * Makes frames from spec strings and keeps one shared list of them, built on first use under a
 * lock. Lookup by restore key goes through that list, so it returns the shared frame, whereas
 * creating from a string makes a separate one each time.
 */
#include "engine/layers/Frame.h"

#include <array>
#include <mutex>
#include <string_view>

#include "engine/layers/BackgroundSpec.h"

VANTOR_REGISTER_CLASS(Frame, StandardEffect);

namespace {

constexpr std::array<std::string_view, 12> frameTable = {
    "Frame",
    "BlackFrame",
    "WhiteFrame",
    "CleanFrame",
    "ImageFrame(frame-detailedgrunge.jpg)",
    "RedKeyFrame(frame-black.jpg)",
    "RedKeyFrame(frame-scrapbook.jpg)",
    "ImageFrame(frame-filmstrip.jpg)",
    "RedKeyFrame(frame-roundedcorner.jpg)",
    "VignetteFrame(2)",
    "VignetteFrame(3)",
    "VignetteFrame(4)",
};

struct FrameList {
    std::mutex lock;
    bool built = false;
    std::vector<std::shared_ptr<Frame>> frames;
};

FrameList& frameListState() {
    static FrameList state;
    return state;
}

} // namespace

std::shared_ptr<Frame> Frame::createFrameFromString(const std::string& spec) {
    const BackgroundSpec parsed = BackgroundSpec::parse(spec, false);
    auto frame = platform::ClassRegistry::shared().createAs<Frame>(parsed.className);
    if (!frame) return nullptr;
    frame->createShader();
    // "VignetteFrame(2)" takes the first branch with "2"; "BlackFrame" has no parenthesis and
    // takes plain setup.
    if (parsed.argument)
        frame->setupWithArg(*parsed.argument);
    else
        frame->setup();
    frame->setRestoreKey(spec);
    return frame;
}

// The lock is held while the frames are made and is not recursive, so no frame's setup may call
// back into this list.
std::vector<std::shared_ptr<Frame>> Frame::frameList() {
    auto& state = frameListState();
    std::lock_guard lock(state.lock);
    if (!state.built) {
        // Rows whose class cannot be created are left out and not tried again until a reset.
        state.built = true;
        for (std::string_view row : frameTable)
            if (auto frame = createFrameFromString(std::string(row))) state.frames.push_back(std::move(frame));
    }
    // The caller gets its own copy of the vector, made under the lock, but the frames in it are
    // shared.
    return state.frames;
}

std::shared_ptr<Frame> Frame::frameByRestoreKey(const std::string& restoreKey) {
    for (auto& frame : frameList())
        if (frame->restoreKey() == restoreKey) return frame;
    return nullptr;
}

// Frames already handed out live on with their holders; the next call for the list makes new
// objects.
void Frame::resetForTesting() {
    auto& state = frameListState();
    std::lock_guard lock(state.lock);
    state.built = false;
    state.frames.clear();
}
