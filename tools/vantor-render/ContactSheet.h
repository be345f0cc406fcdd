#pragma once

#include <string>

#include "ToolOptions.h"
#include "platform/media/Image.h"

// A contact sheet: cells of one size in rows of `columns`, each a picture with its label in white
// below it, on a dark grey ground.
class ContactSheet {
public:
    ContactSheet(int count, int columns, PixelSize cell);

    // The picture into cell `index` (cut to the cell) and its label under it.
    void place(int index, const platform::Image& drawn, const std::string& label);

    const platform::Image& picture() const { return picture_; }

private:
    void write(const std::string& label, int left, int top);

    int columns_;
    PixelSize cell_;
    platform::Image picture_;
};
