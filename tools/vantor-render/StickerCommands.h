#pragma once

#include <vector>

#include "ToolOptions.h"
#include "platform/media/Image.h"

// `list stickers`: the sticker registry in its order, one row a kind: its index, menu group, class,
// default width, whether it is the user's own picture, its options and its restore key (which
// --sticker takes).
int listStickersCommand();

// `sheet --stickers OUT`: every sticker kind's menu icon in registry order, each on the white (or,
// for the kinds that ask, black) of its menu item, into one contact sheet labelled with the index
// and restore key; the effect stickers draw their effects over the pictures.
int stickerSheetCommand(const SheetOptions& options, const std::vector<platform::Image>& pictures);
