#pragma once

#include <memory>

#include "engine/layers/Background.h"

// Another background drawn as its item of the background strip draws it: `backgroundMenu` on, at
// the size it is given. The effect scene draws every background as its full view, so the tool
// hands it this one to show an entry as its thumbnail; the tool's own, in no registry.
class StripThumbnailBackground : public Background {
public:
    explicit StripThumbnailBackground(std::shared_ptr<Background> shown) : shown_(std::move(shown)) {}

    void advanceTime(float dt, std::int64_t frame) override { shown_->advanceTime(dt, frame); }
    void setEffectMods(std::shared_ptr<EffectMods> mods) override;
    void createShader() override {}
    // Needs the GL lock.
    void draw() override;

private:
    std::shared_ptr<Background> shown_;
};
