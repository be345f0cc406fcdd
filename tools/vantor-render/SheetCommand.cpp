// `sheet`: every effect of the effect list that loads (or a group's variants) drawn full screen in
// the effect scene over one picture, each into a cell of one contact sheet with its name below.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <set>

#include "BackgroundCommands.h"
#include "Commands.h"
#include "ContactSheet.h"
#include "OutputPicture.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "StickerCommands.h"
#include "ToolStage.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "platform/media/Image.h"

namespace {

// As `render` runs the scene clock.
constexpr int framesASecond = 30;

struct Cell {
    std::string label;
    std::shared_ptr<Effect> effect;
    std::optional<int> child;
};

// Every effect the grid would show, each entry once: the pipeline's hidden stages are no looks.
std::vector<Cell> everyEffect(ToolStage& stage) {
    std::vector<Cell> cells;
    std::set<std::string> seen;
    for (const auto& [entry, effect] : stage.makeEffectList()) {
        if (!effect || (effect->flags() & Effect::flagHiddenFromGrid) || !seen.insert(entry).second) continue;
        cells.push_back({entry, effect, std::nullopt});
    }
    return cells;
}

// Each variant of the group, or none when the effect is no group.
std::vector<Cell> variantsOf(const std::shared_ptr<Effect>& effect, const std::string& entry) {
    std::vector<Cell> cells;
    if (const auto* group = dynamic_cast<const MultiEffect*>(effect.get()))
        for (std::size_t i = 0; i < group->effects().size(); ++i)
            cells.push_back({entry + ":" + std::to_string(i), effect, int(i)});
    return cells;
}

platform::Image drawCell(ToolStage& stage, const Cell& cell, double seconds) {
    std::string ignored;
    if (cell.child) chooseChild(*cell.effect, *cell.child, ignored);
    stage.openEffect(cell.effect);
    const int passes = int(std::floor(seconds * framesASecond + 1e-9)) + 1;
    for (int pass = 1; pass < passes; ++pass) stage.tick(1.0 / framesASecond);
    stage.tickWithTexturesLoaded(1.0 / framesASecond);
    platform::Image picture = stage.presented();
    stage.effectScene()->back();
    return picture;
}

// The tool's seed mixed with the cell's label (FNV-1a), the same in every run and build.
unsigned cellSeed(unsigned seed, const std::string& label) {
    std::uint32_t hash = 2166136261u ^ seed;
    for (const unsigned char c : label) hash = (hash ^ c) * 16777619u;
    return hash;
}

} // namespace

int sheetCommand(const SheetOptions& options) {
    std::string problem;
    const auto pictures = readPicturesOrTestCard(options.in.empty() ? std::vector<std::filesystem::path>{}
                                                                     : std::vector<std::filesystem::path>{options.in},
                                                 problem);
    if (!pictures) return fail(problem);
    if (options.stickers) return stickerSheetCommand(options, *pictures);
    if (options.backgrounds) return backgroundSheetCommand(options, *pictures);
    ToolStage::Setup setup;
    setup.size = options.cell;
    setup.pictures = *pictures;
    ToolStage stage;
    if (!stage.open(setup, problem)) return fail(problem);
    std::vector<Cell> cells;
    if (options.group) {
        const auto group = stage.makeEffect(*options.group, problem);
        if (!group) return fail(problem);
        cells = variantsOf(group, *options.group);
        if (cells.empty()) return fail(*options.group + " is no group of variants", exitUsage);
    } else {
        cells = everyEffect(stage);
        if (cells.empty()) return fail("no effect could be loaded");
    }
    std::vector<std::shared_ptr<Effect>> effects;
    for (const Cell& cell : cells)
        if (effects.empty() || effects.back() != cell.effect) effects.push_back(cell.effect);
    stage.makeGrid(effects);
    // The cells show the effects as the shutter takes them: without the strip.
    stage.setInterfaceShown(false);
    stage.startSource();
    ContactSheet sheet(int(cells.size()), options.columns, options.cell);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Every cell draws from a seed of its own, so that it looks the same whatever comes before it.
        randomSeed(cellSeed(setup.seed, cells[i].label));
        sheet.place(int(i), drawCell(stage, cells[i], options.time), cells[i].label);
        std::cout << cells[i].label << "\n";
    }
    if (!writeOutputPicture(sheet.picture(), options.out, problem)) return fail(problem);
    return exitOk;
}
