// `sheet`: every effect of the effect list that loads (or a group's variants) drawn full screen in
// the effect scene over one picture, each into a cell of one contact sheet with its name below.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

#include "Commands.h"
#include "OutputPicture.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"
#include "engine/effect/MultiEffect.h"
#include "platform/media/Image.h"
#include "platform/media/TextRasterizer.h"

namespace {

constexpr int gap = 6;
constexpr int labelHeight = 16;
constexpr float labelSize = 11;
constexpr std::uint8_t sheetGrey = 40;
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

class Sheet {
public:
    Sheet(int count, int columns, PixelSize cell)
        : columns_(std::min(columns, std::max(count, 1))), cell_(cell),
          picture_(platform::Image::blank(columns_ * (cell.width + gap) + gap,
                                          (count + columns_ - 1) / columns_ * (cell.height + labelHeight + gap) + gap)) {
        for (std::size_t i = 0; i < picture_.pixels.size(); ++i) picture_.pixels[i] = i % 4 == 3 ? 255 : sheetGrey;
    }

    void place(int index, const platform::Image& drawn, const std::string& label) {
        const int left = gap + index % columns_ * (cell_.width + gap);
        const int top = gap + index / columns_ * (cell_.height + labelHeight + gap);
        for (int y = 0; y < std::min(drawn.height, cell_.height); ++y)
            std::copy_n(drawn.pixel(0, y), std::size_t(std::min(drawn.width, cell_.width)) * 4, picture_.pixel(left, top + y));
        write(label, left, top + cell_.height);
    }

    const platform::Image& picture() const { return picture_; }

private:
    // White text on the sheet's grey, clipped to the cell's width.
    void write(const std::string& label, int left, int top) {
        std::vector<std::uint8_t> coverage(std::size_t(cell_.width) * labelHeight, 0);
        platform::TextRasterizer::shared().draw(label, "Helvetica", labelSize, coverage.data(), cell_.width, labelHeight,
                                                cell_.width, 2, 1);
        for (int y = 0; y < labelHeight; ++y)
            for (int x = 0; x < cell_.width; ++x) {
                const int a = coverage[std::size_t(y) * cell_.width + x];
                std::uint8_t* p = picture_.pixel(left + x, top + y);
                for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * (255 - a) + 255 * a) / 255);
            }
    }

    int columns_;
    PixelSize cell_;
    platform::Image picture_;
};

} // namespace

int sheetCommand(const SheetOptions& options) {
    std::string problem;
    const auto pictures = readPicturesOrTestCard(options.in.empty() ? std::vector<std::filesystem::path>{}
                                                                     : std::vector<std::filesystem::path>{options.in},
                                                 problem);
    if (!pictures) return fail(problem);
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
    Sheet sheet(int(cells.size()), options.columns, options.cell);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        sheet.place(int(i), drawCell(stage, cells[i], options.time), cells[i].label);
        std::cout << cells[i].label << "\n";
    }
    if (!writeOutputPicture(sheet.picture(), options.out, problem)) return fail(problem);
    return exitOk;
}
