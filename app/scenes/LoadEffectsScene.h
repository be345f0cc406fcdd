#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/Scene.h"

class Effect;
class EffectsLoadedReceiver;

// The first scene: builds every effect of the effect registry over the first frames, showing each
// new effect in the centre quarter of the view, and hands the finished list to the view controller.
// Each pass builds effects until more than a third of a second has passed (at least one), with at
// most one shader preload, so the display keeps being presented while loading. Entries whose
// class does not exist are skipped for good. Runs on the render queue inside the pass.
class LoadEffectsScene : public Scene {
public:
    // An entry "Name(argument)" split into its parts.
    struct Entry {
        std::string name;
        std::optional<std::string> argument;
    };
    static constexpr double stepSeconds = 1.0 / 3.0;

    LoadEffectsScene();
    ~LoadEffectsScene() override;

    void loadAds() {}
    void draw() override;

    static Entry parseEntry(const std::string& entry);
    // The registered class for a registry name (also tried with the "Vantor." and "VantorPro."
    // module prefixes); empty when none exists.
    static std::string resolveClassName(const std::string& name);
    // The flags of the first flags-table row of that name (low 32 bits), none without a row.
    static std::optional<std::int32_t> flagsForName(const std::string& name);
    // Whether the registry builds this class as a group of its variants.
    static bool isGroupClass(const std::string& className);

    const std::shared_ptr<EffectsLoadedReceiver>& vc() const { return vc_; }
    void setVc(std::shared_ptr<EffectsLoadedReceiver> vc) { vc_ = std::move(vc); }
    const std::vector<std::shared_ptr<Effect>>& effects() const { return effects_; }
    std::int32_t effectIndex() const { return effectIndex_; }
    bool done() const { return done_; }

    // For tests and tools: the entries to build instead of the effect registry, what runs
    // before the first effect of each step (the background registry), and the retina question.
    void setEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }
    void setBeforeStep(std::function<void()> beforeStep) { beforeStep_ = std::move(beforeStep); }
    void setRetinaQuery(std::function<bool()> query) { retinaQuery_ = std::move(query); }
    // The view size used while no view is attached (points).
    void setFallbackBounds(platform::Size bounds) { fallbackBounds_ = bounds; }

private:
    // Builds one entry; false when its class does not exist.
    bool buildEntry(const std::string& entry, platform::Size bounds, float contentScale, bool retina,
                    bool& preloaded);
    void handOver();
    // After each step, on the main thread.
    void reportProgress() const;

    std::shared_ptr<EffectsLoadedReceiver> vc_;
    std::vector<std::shared_ptr<Effect>> effects_;
    std::int32_t effectIndex_ = 0;
    bool done_ = false;
    bool sharedShadersLoaded_ = false;
    std::vector<std::string> entries_;
    std::function<void()> beforeStep_;
    std::function<bool()> retinaQuery_;
    platform::Size fallbackBounds_;
};
