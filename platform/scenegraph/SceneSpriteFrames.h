#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class SceneSpriteFrame;

// The process-wide list of named sprite frames, filled from frame lists: XML property lists with
// "frames" (name → dictionary with "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" and
// "sourceSize" "{w,h}") and "metadata" ("textureFileName", a bundle picture, and "size").
// A list is taken whole or not at all: one that cannot be read or parsed, names no texture, has a
// malformed entry or a frame outside its texture adds nothing and answers false, with the file
// and the reason in `error` and on the standard error. Loading needs the GL lock (the texture).
class SceneSpriteFrames {
public:
    // More frames than this in one list are refused.
    static constexpr std::size_t maxFrames = 10000;

    static SceneSpriteFrames& shared();

    bool addSpriteFramesWithFile(std::string_view bundleName, std::string* error = nullptr);
    // The same from the text of a list; `listName` names it in messages.
    bool addSpriteFramesWithText(std::string_view text, std::string_view listName, std::string* error = nullptr);
    void addSpriteFrame(std::shared_ptr<SceneSpriteFrame> frame, const std::string& name);
    // nullptr when no list had that name.
    std::shared_ptr<SceneSpriteFrame> spriteFrameByName(std::string_view name) const;
    void removeSpriteFrames();
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<SceneSpriteFrame>, std::less<>> frames_;
};

} // namespace platform
