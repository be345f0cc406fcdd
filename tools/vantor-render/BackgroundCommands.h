#pragma once

#include <memory>
#include <string>

#include "ToolOptions.h"

class Background;
class ToolStage;

// The strip's item in a landscape view (points, at the tool's scale 1): what --menu draws a
// background as when no --size is given. Thumbnails are below this width.
inline constexpr PixelSize stripThumbnailSize{60, 40};
inline constexpr int thumbnailWidthLimit = 150;

// A registry entry or a new background by restore key or spec string, as BackgroundLookup finds
// it; an effect background gets its effect made as the application's loader makes it, since the
// tool loads no more than the shown effect (said on the error stream when it cannot be made: the
// background then draws nothing). Nothing with the lookup's reason in `problem`.
std::shared_ptr<Background> findBackground(ToolStage& stage, const std::string& spec, std::string& problem);

// `list backgrounds`: the registry in its order, one row an entry: index, menu group, restore key.
int listBackgroundsCommand();

// `sheet --backgrounds OUT`: every registry entry drawn as its strip thumbnail (the sheet's cell)
// by the effect scene over the picture, labelled with its index, in registry order.
int backgroundSheetCommand(const SheetOptions& options);
