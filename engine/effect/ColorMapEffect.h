#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class BlockTexture;
class TextureFile;

// Recolours the picture through a 16-level RGB lookup table held as a 256 x 16 texture (row: red
// level; 16 blocks of 16 texels: green level and blue level). The table comes from a bundle
// picture or is generated from a seed, and before use it is re-baked on the CPU with the colour
// adjustments of the effect's EffectMods. The draw also turns and mirrors the quad by the
// source-wide global mods.
//
// Each look bakes into a texture of its own, so that looks sharing one table picture never
// overwrite each other's bake. Draws on the render queue under the GL lock.
class ColorMapEffect : public StandardEffect, public MultiEffectChild {
public:
    ColorMapEffect();
    ~ColorMapEffect() override;

    // A look from the table picture of that file name, or from a generated table.
    static std::shared_ptr<ColorMapEffect> withArg(const std::string& file);
    static std::shared_ptr<ColorMapEffect> withRandomSeed(std::int32_t seed);

    void setup() override;
    void draw() override;
    virtual void generateData();
    void setupWithArg(const std::string& file) override;
    std::string description() const override;
    void createShader() override;
    void loadAttribs() override;
    bool canSelectEmbeddedEffects() override { return false; }
    bool zoomable() override { return true; }
    bool embeddable() override { return true; }
    // Re-bakes the table into the lookup texture when the adjustments' stamp has changed.
    void adjustTexture();
    // The re-baked table bound on `unit` with linear filtering, for a program that looks colours
    // up itself; unit 1 and the active unit (0) as they were. False while the table is not loaded.
    bool bindTableOnUnit(unsigned unit);

    // Appends one seeded look per seed listed under `key` (-1 to -6), in order; answers the list.
    static std::vector<std::shared_ptr<Effect>>& addSeeds(int key, std::vector<std::shared_ptr<Effect>>& list);
    // The seeds listed under `key`; empty for an unknown key.
    static std::vector<std::int32_t> seedsForKey(int key);

    // The quad of extents (x, y) turned by the global rotation (0.5 none) and mirrored by
    // flipHorizontal, in strip order, scaled to keep the view covered.
    static void globalQuad(float x, float y, float rotation, int flipHorizontal, float out[8]);

    // A group's sketch toggle flips it; the look draws no sketch itself.
    bool sketch() const override { return sketch_; }
    void setSketch(bool sketch) override { sketch_ = sketch; }
    const std::string& textureArg() const { return textureArg_; }
    std::int32_t seed() const { return seed_; }
    std::int32_t sequence() const;
    const std::vector<std::uint8_t>& mapData() const { return mapData_; }
    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }
    // The texture the draw samples the table from (unit 1).
    const std::shared_ptr<BlockTexture>& texture() const { return texture_; }

protected:
    void setTextureArg(std::string file) { textureArg_ = std::move(file); }
    void setSeed(std::int32_t seed) { seed_ = seed; }
    void setMapData(std::vector<std::uint8_t> data);
    void setTextureSize(int width, int height);
    // The next draw re-bakes.
    void markStale();

private:
    // Shared with the texture's load block, which may outlive a draw.
    struct BakeState {
        std::atomic<std::int32_t> sequence{0};
        std::atomic<bool> needToLoadTexture{false};
        bool bakedWithMods = false;
    };

    bool lookupLoaded();
    const std::vector<std::uint8_t>* sourceTable();
    void makeLookupTexture();
    void useTableFile(const std::string& file);

    std::string textureArg_;
    std::shared_ptr<BlockTexture> texture_;
    std::shared_ptr<TextureFile> fileTexture_;
    int textureWidth_ = 256;
    int textureHeight_ = 16;
    std::vector<std::uint8_t> mapData_;
    std::int32_t seed_ = 0;
    std::shared_ptr<BakeState> bake_ = std::make_shared<BakeState>();
    bool sketch_ = false;
};
