#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderPassServices.h"
#include "tests/engine/effect/PipelineTestSupport.h"
#include "tests/support/TempHome.h"

class Background;

// Backgrounds drawn on the headless context as their three drawers draw them, over a live
// picture on unit 0, in a home of their own (user defaults and picture stores) with a fresh
// registry. File textures load through the render-pass services.
class BackgroundGLTest : public PipelineGLTest {
public:
    enum class Drawer {
        // Behind an effect in the layered pipeline, inside its blending stage (grid cells, group items).
        Pipeline,
        // The effect scene's full view, without blending.
        Scene,
        // A thumbnail of the background menu: below 150 wide, drawn for the menu.
        StripThumbnail,
    };
    static const char* name(Drawer drawer);

protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the target to `clear`, draws the background into it as `drawer` would (sized to the
    // target) and answers its pixels, bottom row first.
    std::vector<std::uint8_t> drawAs(Drawer drawer, Background& background, const RenderTarget& target,
                                     Rgba clear = {0, 0, 255, 255});
    // Runs `pass` until the file textures it asked for have loaded.
    void withTexturesLoaded(const std::function<void()>& pass) { services->drawWithTexturesLoaded(pass); }
    // A picture file in the bundle folder that the tests may replace; empty unless useTestBundle.
    void useTestBundle();
    const std::filesystem::path& bundle() const { return bundle_; }

    TempHome home;
    std::unique_ptr<RenderPassServices> services;

private:
    std::filesystem::path bundle_;
};

// The pixel (x, y) of a target's read-back pixels.
Rgba pixelOf(const std::vector<std::uint8_t>& pixels, int width, int x, int y);
