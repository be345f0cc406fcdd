#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "tests/support/WarpFixture.h"

// The overlay tests draw over the coordinate picture with bundle pictures loaded at once: a
// texture cache of the test context, and the named files loaded synchronously (the cache keeps
// no texture alive by itself, so the fixture holds them).
class OverlayTest : public WarpTest {
protected:
    void SetUp() override {
        WarpTest::SetUp();
        cache = TextureCache::create(sharedContext());
    }
    void loadAtOnce(const std::vector<std::string>& files) {
        for (const std::string& file : files) {
            held.push_back(TextureFile::cachedTextureFile(file));
            held.back()->setSynchronous(true);
        }
    }
    // Pixels whose colour differs by more than `tolerance` in any channel.
    static bool differs(const Rgba& a, const Rgba& b, int tolerance = 8) {
        return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance;
    }

    std::shared_ptr<TextureCache> cache;
    std::vector<std::shared_ptr<TextureFile>> held;
};
