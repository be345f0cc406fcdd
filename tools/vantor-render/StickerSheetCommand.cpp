// `sheet --stickers`: the sticker menu's icons, drawn by each kind as the menu draws its items, over
// the application's effect list (the effect stickers draw their effects in miniature over the
// picture) and with the texture loads they ask for come in.
#include <GLES2/gl2.h>

#include <algorithm>
#include <iostream>

#include "Commands.h"
#include "ContactSheet.h"
#include "OutputPicture.h"
#include "StickerCommands.h"
#include "ToolStage.h"
#include "app/ZizivEzereView.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/RenderTexture.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"

namespace {

// The menu item's ground.
constexpr GLfloat white[] = {1, 1, 1, 1};
constexpr GLfloat black[] = {0, 0, 0, 1};

// What the bound framebuffer holds, top row first.
platform::Image readBack(int width, int height) {
    platform::Image picture = platform::Image::blank(width, height);
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + std::size_t(height - 1 - y) * std::size_t(width) * 4, std::size_t(width) * 4,
                    picture.pixel(0, y));
    return picture;
}

platform::Image drawIcon(StickerClass& kind, ToolStage& stage, RenderTexture& target, PixelSize cell, float t) {
    target.bind();
    const GLfloat* ground = kind.blackBackground() ? black : white;
    glClearColor(ground[0], ground[1], ground[2], ground[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    kind.drawIconInView(*stage.view(), float(cell.width), float(cell.height), t);
    return readBack(cell.width, cell.height);
}

} // namespace

int stickerSheetCommand(const SheetOptions& options, const std::vector<platform::Image>& pictures) {
    ToolStage::Setup setup;
    setup.size = {pictures.front().uprightWidth(), pictures.front().uprightHeight()};
    setup.pictures = pictures;
    ToolStage stage;
    std::string problem;
    if (!stage.open(setup, problem)) return fail(problem);
    const auto effects = stage.makeEffectList();
    // The first pass puts the picture into the source's texture, which the effect stickers draw.
    stage.startSource();
    stage.tick(1.0 / 30);
    const auto kinds = StickerClass::stickerClasses();
    if (kinds.empty()) return fail("the sticker registry is empty");
    std::vector<platform::Image> icons;
    stage.services().drawWithTexturesLoaded([&] {
        platform::GLLock lock(*stage.context());
        RenderTexture target;
        target.setSize({float(options.cell.width), float(options.cell.height)});
        icons.clear();
        for (const auto& kind : kinds) icons.push_back(drawIcon(*kind, stage, target, options.cell, float(options.time)));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    });
    stage.stopSource();
    ContactSheet sheet(int(kinds.size()), options.columns, options.cell);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string label = std::to_string(i) + " " + kinds[i]->restoreKey();
        sheet.place(int(i), icons[i], label);
        std::cout << label << "\n";
    }
    if (!writeOutputPicture(sheet.picture(), options.out, problem)) return fail(problem);
    return exitOk;
}
