// `sheet --backgrounds`: the background strip's thumbnails, each entry drawn by the effect scene as
// its strip item over the picture, with the texture loads it asks for come in.
#include <cmath>
#include <iostream>

#include "BackgroundCommands.h"
#include "Commands.h"
#include "ContactSheet.h"
#include "NoEffect.h"
#include "OutputPicture.h"
#include "StripThumbnailBackground.h"
#include "ToolStage.h"
#include "app/scenes/EffectScene.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/Background.h"

namespace {

// As `render` runs the scene clock.
constexpr int framesASecond = 30;

// Leaves the entry set as the scene's background until the next call puts another in its place.
// The scene runs in steps of a thirtieth of a second, and the picture is read after the last pass.
platform::Image drawThumbnail(ToolStage& stage, const std::shared_ptr<Background>& entry, double seconds) {
    const auto thumbnail = std::make_shared<StripThumbnailBackground>(entry);
    stage.effectScene()->effectMods()->setBackground(thumbnail);
    // One pass more than the whole frames in `seconds`: 1 s gives 31 passes, 0 s gives one. The
    // 1e-9 keeps a product that rounding left just under a whole number from losing a frame.
    const int passes = int(std::floor(seconds * framesASecond + 1e-9)) + 1;
    for (int pass = 1; pass < passes; ++pass) stage.tick(1.0 / framesASecond);
    // The pass whose picture is taken is the one that waits for textures.
    stage.tickWithTexturesLoaded(1.0 / framesASecond);
    return stage.presented();
}

} // namespace

int backgroundSheetCommand(const SheetOptions& options, const std::vector<platform::Image>& pictures) {
    std::string problem;
    ToolStage::Setup setup;
    setup.size = options.cell;
    setup.pictures = pictures;
    ToolStage stage;
    if (!stage.open(setup, problem)) return fail(problem);
    const auto alone = std::make_shared<NoEffect>();
    stage.makeGrid({alone});
    stage.openEffect(alone);
    stage.setInterfaceShown(false);
    stage.startSource();
    const auto entries = Background::backgrounds();
    if (entries.empty()) return fail("the background registry is empty");
    ContactSheet sheet(int(entries.size()), options.columns, options.cell);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        makeEffectOf(stage, *entries[i]);
        // The label is the entry's index in the registry's list, the number printed beside its
        // restore key.
        sheet.place(int(i), drawThumbnail(stage, entries[i], options.time), std::to_string(i));
        std::cout << i << " " << entries[i]->restoreKey() << "\n";
    }
    if (!writeOutputPicture(sheet.picture(), options.out, problem)) return fail(problem);
    return exitOk;
}
