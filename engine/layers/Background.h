#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/effect/StandardEffect.h"
#include "platform/ui/Color.h"

// What is drawn behind the current effect, where the effect leaves the picture transparent or
// uncovered. Without overrides a background draws the live picture like a standard effect.
//
// Class side: the registry, one process-wide ordered list of backgrounds made once from a table of
// spec strings "ClassName(argument)[options]" (options ignored), followed by one entry for each
// picture of the user's background store; each entry's restore key is its spec string (for a user
// picture "UserImageBackground(<file>)"). The list is guarded by a lock and handed out as
// snapshots, because render passes read it while the main thread adds or removes user pictures.
class Background : public StandardEffect {
public:
    static constexpr int groupCount = 5;

    // Kinds with user-changeable colours store the colour; nothing here.
    virtual void setColor(const platform::Color& /*color*/, int /*index*/) {}
    virtual std::optional<platform::Color> getColorForIndex(int /*index*/) { return std::nullopt; }
    bool userDefined() const { return className() == "UserImageBackground"; }
    // Takes this entry out of the registry.
    virtual void remove();
    // Once out of the registry an entry is no longer anyone's choice: adjustments that still point
    // at it answer no background, so that the drawers fall back to the effect's default or black.
    bool removedFromRegistry() const { return removed_; }
    virtual int colorChangeCount() { return 0; }
    // The live picture, once its program is made.
    void draw() override;

    // Registry entries 0 and 1; none while the registry has not been built (never builds it).
    static std::shared_ptr<Background> blackBackground();
    static std::shared_ptr<Background> whiteBackground();
    // The registry, built on the first call.
    static std::vector<std::shared_ptr<Background>> backgrounds();
    // The entry at an index of the registry (built when needed); none outside it.
    static std::shared_ptr<Background> backgroundAtIndex(int index);
    // A new background from a spec string; none when it names no kind of background.
    static std::shared_ptr<Background> createBackgroundFromString(const std::string& spec);
    // Builds the registry when needed and makes every entry's program (needs the GL lock).
    static void loadBackgrounds();
    // The first entry of exactly that class (subclasses do not count).
    static std::shared_ptr<Background> backgroundByClassName(const std::string& className);
    static std::shared_ptr<Background> backgroundByRestoreKey(const std::string& restoreKey);
    // Appends the user picture of the store with that file name and answers its entry (the one
    // already there for a file that has one).
    static std::shared_ptr<Background> addUserDefinedBackground(const std::string& file);
    static void removeBackground(Background& background);
    // The indices [low, high) of a menu group (0 to 4; other groups answer group 0). The last
    // group reaches one past the end, for the menu's item that adds a picture.
    static void getRangeForGroup(int group, int& low, int& high);
    // For tests: forgets the registry.
    static void resetForTesting();

protected:
    // Makes the program when it is missing (an entry made without a current GL context has none)
    // and answers whether there is one. Needs the GL lock.
    bool programMade();
    // The leading integer of a spec string's argument; 0 when it has none.
    static int integerArgument(std::string_view argument);
    // A picture's texture on `unit` drawn as one triangle strip of the four corners in `quad` with
    // `tcoords`, through the program that loadAttribs set up (identity texture base matrix).
    void drawPicture(unsigned unit, unsigned textureName, const float quad[8], const float tcoords[8]);

private:
    std::atomic<bool> removed_{false};
};
