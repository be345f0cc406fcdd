#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ToolOptions.h"
#include "platform/media/Image.h"

class Background;
class ToolStage;

// The background strip's item in a landscape view, as PreviewMenu lays it out (points, at the
// tool's scale 1): what a background is drawn as for --menu when no --size is given.
inline constexpr PixelSize stripThumbnailSize{60, 40};
// Backgrounds drawn narrower than this draw as thumbnails do (the blur's reduction, say).
inline constexpr int thumbnailWidthLimit = 150;

// A registry entry or a new background by restore key or spec string, as BackgroundLookup finds
// it, ready to draw; nothing with the lookup's reason in `problem`.
std::shared_ptr<Background> findBackground(ToolStage& stage, const std::string& spec, std::string& problem);
// An effect background gets its effect made as the application's loader makes it, since the tool
// loads no more than the shown effect; when it cannot be made the background draws nothing, which
// is said on the error stream.
void makeEffectOf(ToolStage& stage, const Background& background);

// `list backgrounds`: the registry in its order, one row an entry: index, menu group, restore key.
int listBackgroundsCommand();

// `sheet --backgrounds OUT`: every registry entry drawn as its strip thumbnail (the sheet's cell)
// by the effect scene over the picture, labelled with its index, in registry order.
int backgroundSheetCommand(const SheetOptions& options, const std::vector<platform::Image>& pictures);
