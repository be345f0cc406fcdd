#pragma once

#include <span>
#include <string_view>

// The sticker registry's spec strings in menu order; "newgroup" rows end the groups and make no
// entry.
std::span<const std::string_view> stickerTable();
