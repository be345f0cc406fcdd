/*
 * Loads named sprite frames from property lists and keeps them in one map guarded by a mutex.
 * Loading runs in stages: read the text, parse it, check each entry, load the texture, check the
 * bounds, and only then store. Everything before the last stage works on local data, so a failure
 * at any point leaves the map as it was. Lookups hand out shared pointers, so a frame outlives its
 * removal from the map for as long as someone holds it.
 */
#include "platform/scenegraph/SceneSpriteFrames.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/scenegraph/SceneBundleText.h"
#include "platform/scenegraph/ScenePropertyList.h"
#include "platform/scenegraph/SceneSpriteFrame.h"
#include "platform/scenegraph/SceneTexture.h"

namespace platform {
namespace {

constexpr std::size_t maxListBytes = 16u * 1024 * 1024;

// One checked entry before its texture is known. It lets the whole list be validated before any
// shared frame is made.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Point offset;
    Size sourceSize;
};

// Needed beside the range checks in readFrame: a NaN makes every ordered comparison false, so
// tests such as `width <= 0` would let it through.
bool finite(Rect r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// The reason the entry cannot be used, empty when it can.
std::string readFrame(const std::string& name, const ScenePropertyValue& entry, ParsedFrame& frame)
{
    frame.name = name;
    const ScenePropertyValue* rect = entry.find("frame");
    const std::string* rectText = rect != nullptr ? rect->asString() : nullptr;
    const auto parsedRect = rectText != nullptr ? sceneRectFromString(*rectText) : std::nullopt;
    if (!parsedRect || !finite(*parsedRect) || parsedRect->size.width <= 0 || parsedRect->size.height <= 0 ||
        parsedRect->origin.x < 0 || parsedRect->origin.y < 0)
        return "frame \"" + name + "\" has no usable rectangle";
    frame.rect = *parsedRect;
    // The keys from here on are optional. A missing one keeps its default, but one that is present
    // with the wrong type or form rejects the entry.
    if (const ScenePropertyValue* rotated = entry.find("rotated")) {
        if (rotated->asBool() == nullptr)
            return "frame \"" + name + "\" has a \"rotated\" that is not true or false";
        frame.rotated = *rotated->asBool();
    }
    if (const ScenePropertyValue* offset = entry.find("offset")) {
        const auto point = offset->asString() != nullptr ? scenePointFromString(*offset->asString()) : std::nullopt;
        if (!point || !std::isfinite(point->x) || !std::isfinite(point->y))
            return "frame \"" + name + "\" has a malformed offset";
        frame.offset = *point;
    }
    // Without a "sourceSize" the picture counts as untrimmed, so its own size is the full size.
    frame.sourceSize = frame.rect.size;
    if (const ScenePropertyValue* source = entry.find("sourceSize")) {
        const auto size = source->asString() != nullptr ? scenePointFromString(*source->asString()) : std::nullopt;
        // Written as `!(x > 0)` so that NaN is refused along with zero and negative sizes; the
        // isfinite tests then catch infinity.
        if (!size || !(size->x > 0) || !(size->y > 0) || !std::isfinite(size->x) || !std::isfinite(size->y))
            return "frame \"" + name + "\" has a malformed source size";
        frame.sourceSize = {size->x, size->y};
    }
    return {};
}

// Always answers false, so a caller can report and leave in one statement. The message goes to the
// standard error even when `error` is null.
bool fail(std::string_view listName, const std::string& reason, std::string* error)
{
    const std::string message = "SceneSpriteFrames: \"" + std::string(listName) + "\": " + reason;
    std::fprintf(stderr, "%s\n", message.c_str());
    if (error != nullptr)
        *error = message;
    return false;
}

std::string sizeText(float w, float h)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g", static_cast<double>(w), static_cast<double>(h));
    return text;
}

} // namespace

// The local static is built on the first call, and the language makes that construction
// thread-safe.
SceneSpriteFrames& SceneSpriteFrames::shared()
{
    static SceneSpriteFrames frames;
    return frames;
}

bool SceneSpriteFrames::addSpriteFramesWithFile(std::string_view bundleName, std::string* error)
{
    std::string reason;
    const auto text = readSceneBundleText(bundleName, maxListBytes, reason);
    if (!text)
        return fail(bundleName, reason, error);
    return addSpriteFramesWithText(*text, bundleName, error);
}

// Nothing reaches frames_ until every check has passed. The mutex is not held during parsing and
// texture loading, so lookups on other threads are not blocked by them.
bool SceneSpriteFrames::addSpriteFramesWithText(std::string_view text, std::string_view listName,
                                                std::string* error)
{
    std::string reason;
    const auto list = parseScenePropertyList(text, reason);
    if (!list)
        return fail(listName, reason, error);
    const ScenePropertyValue* frames = list->find("frames");
    if (frames == nullptr || frames->asDictionary() == nullptr)
        return fail(listName, "has no frames", error);
    // Checked before any entry is read, which bounds the work and memory spent on the frames.
    if (frames->asDictionary()->size() > maxFrames)
        return fail(listName, "has more than " + std::to_string(maxFrames) + " frames", error);
    const ScenePropertyValue* metadata = list->find("metadata");
    const ScenePropertyValue* textureName = metadata != nullptr ? metadata->find("textureFileName") : nullptr;
    // A missing "metadata" also ends here, so `metadata` is known to be non-null when "size" is
    // looked up below.
    if (textureName == nullptr || textureName->asString() == nullptr || textureName->asString()->empty())
        return fail(listName, "names no texture file", error);

    std::vector<ParsedFrame> parsed;
    for (const auto& [name, entry] : *frames->asDictionary()) {
        ParsedFrame frame;
        const std::string problem = readFrame(name, entry, frame);
        if (!problem.empty())
            return fail(listName, problem, error);
        parsed.push_back(frame);
    }

    // Loaded only after all entries have parsed, so a malformed list never costs a texture load.
    const auto texture = SceneTexture::cachedTexture(*textureName->asString(), &reason);
    if (!texture)
        return fail(listName, "its texture cannot be loaded: " + reason, error);
    const float width = static_cast<float>(texture->pixelsWide());
    const float height = static_cast<float>(texture->pixelsHigh());
    if (const ScenePropertyValue* size = metadata->find("size")) {
        // The comparison is exact: the stated size must equal the pixel size, so "{512,256}" fits
        // only a texture of 512 x 256.
        const auto stated = size->asString() != nullptr ? scenePointFromString(*size->asString()) : std::nullopt;
        if (!stated || stated->x != width || stated->y != height)
            return fail(listName,
                        "its texture is " + sizeText(width, height) + " but the list gives another size", error);
    }
    for (const ParsedFrame& frame : parsed) {
        // A turned frame covers its height across and its width down.
        const float across = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
        const float down = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
        // Touching the edge is allowed. In a texture 256 wide, a 30 x 60 frame at x 200 ends at
        // 230 when upright and fits, but when turned it ends at 260 and the list is refused.
        if (frame.rect.origin.x + across > width || frame.rect.origin.y + down > height)
            return fail(listName,
                        "frame \"" + frame.name + "\" lies outside its texture (" + sizeText(width, height) + ")",
                        error);
    }

    // One lock spans the whole loop, so another thread sees either none or all of the list's
    // frames.
    std::lock_guard lock(mutex_);
    // A name already present is replaced. Sprites showing the old frame keep it through their own
    // pointer. All frames of the list share the one texture.
    for (const ParsedFrame& frame : parsed)
        frames_[frame.name] =
            std::make_shared<SceneSpriteFrame>(texture, frame.rect, frame.rotated, frame.offset, frame.sourceSize);
    return true;
}

// A null frame is ignored, so it cannot be used to remove a name; an existing name is overwritten.
void SceneSpriteFrames::addSpriteFrame(std::shared_ptr<SceneSpriteFrame> frame, const std::string& name)
{
    if (!frame)
        return;
    std::lock_guard lock(mutex_);
    frames_[name] = std::move(frame);
}

std::shared_ptr<SceneSpriteFrame> SceneSpriteFrames::spriteFrameByName(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    // The map's transparent comparator lets the string_view be searched for without building a
    // std::string.
    const auto found = frames_.find(name);
    return found != frames_.end() ? found->second : nullptr;
}

// Drops only the map's references; sprites holding a frame go on showing it.
void SceneSpriteFrames::removeSpriteFrames()
{
    std::lock_guard lock(mutex_);
    frames_.clear();
}

std::size_t SceneSpriteFrames::count() const
{
    std::lock_guard lock(mutex_);
    return frames_.size();
}

} // namespace platform
