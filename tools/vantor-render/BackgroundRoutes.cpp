/*
 * Adds the background options to the render, list and sheet commands and settles them after
 * parsing. check does more than validate: it fills in sizes and flags in the shared option
 * structs, so it must run before a command reads them. dispatch handles only the list subcommand;
 * render and sheet are left to the caller.
 */
#include "BackgroundRoutes.h"

#include <CLI/CLI.hpp>

#include "BackgroundCommands.h"

namespace {

std::string sizeText(PixelSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// A thumbnail's size: the strip item's unless --size gives one below the limit.
std::string settleThumbnailSize(const CLI::App& command, PixelSize& size, const std::string& what) {
    // Counting the option tells a size the user gave from a default already in the struct. Without
    // --size the result is 60x40; with it only the width is tested, so 149 passes and 150 is
    // refused.
    if (command.count("--size") == 0) {
        size = stripThumbnailSize;
        return {};
    }
    if (size.width < thumbnailWidthLimit) return {};
    return what + " is a strip thumbnail, below " + std::to_string(thumbnailWidthLimit) + " wide: --size " +
           sizeText(size) + " is too wide (the strip's item is " + sizeText(stripThumbnailSize) + ")";
}

} // namespace

void BackgroundRoutes::define(CLI::App& render, CLI::App& list, CLI::App& sheet, RenderOptions& renderOptions,
                              SheetOptions& sheetOptions) {
    // Only addresses are kept, so the commands and both option structs must outlive this object.
    render_ = &render;
    sheet_ = &sheet;
    renderOptions_ = &renderOptions;
    sheetOptions_ = &sheetOptions;
    render
        .add_option("--background", renderOptions.background.spec,
                    "what is drawn behind the effect, as the effect scene draws it; alone without --effect, and "
                    "with --menu (a background has no grid cell) as its item of the background strip: an entry "
                    "of vantor-render list backgrounds by its restore key, or a spec string such as "
                    "'GradientBackground(3)'")
        ->type_name("SPEC");
    listBackgrounds_ = list.add_subcommand(
        "backgrounds", "list the background registry: index, menu group and restore key, the user's pictures last");
    listBackgrounds_->allow_extras();
    sheet.add_flag("--backgrounds", sheetOptions.backgrounds,
                   "every background as its strip thumbnail in the registry's order instead (--size below " +
                       std::to_string(thumbnailWidthLimit) + " wide, default " + sizeText(stripThumbnailSize) +
                       "; --time: how long each runs)")
        ->excludes("--effect")
        ->excludes("--stickers");
}

std::string BackgroundRoutes::check(const CLI::App* command) {
    if (command == render_) return checkRender();
    if (command == sheet_) return checkSheet();
    return {};
}

std::string BackgroundRoutes::checkRender() {
    RenderOptions& o = *renderOptions_;
    BackgroundChoice& choice = o.background;
    if (choice.spec.empty()) return {};
    // Without --effect the background stands alone, which makes BackgroundLayer::show replace the
    // default effect with an empty one.
    choice.alone = render_->count("--effect") == 0;
    if (o.menu == MenuView::None) return {};
    // The menu view needs a background on its own, so an explicit effect is refused before any
    // option is changed.
    if (!choice.alone) return "--menu with --background draws the background's strip item, which shows no effect: "
                              "leave out --effect";
    choice.thumbnail = true;
    // The view is the item, so the output is the thumbnail itself.
    o.menu = MenuView::None;
    // The empty size is only a placeholder: when --size is missing, the call below overwrites it
    // with the strip's size. The result is stored even if a problem is returned.
    PixelSize size = o.size.value_or(PixelSize{});
    std::string problem = settleThumbnailSize(*render_, size, "--menu with --background");
    o.size = size;
    return problem;
}

std::string BackgroundRoutes::checkSheet() {
    if (!sheetOptions_->backgrounds) return {};
    // The sheet's cell is passed by reference and so takes the strip's size when --size is
    // missing.
    return settleThumbnailSize(*sheet_, sheetOptions_->cell, "--backgrounds");
}

std::optional<int> BackgroundRoutes::dispatch(const CLI::App* command) {
    if (command == listBackgrounds_) return listBackgroundsCommand();
    return std::nullopt;
}
