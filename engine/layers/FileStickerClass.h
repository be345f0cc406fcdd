#pragma once

#include <string>

#include "engine/layers/TextureStickerClass.h"

// A picture of the application bundle. A name containing "-rgb" is a colour picture with its alpha
// in a separate "-alpha" picture, and comes with a thumbnail pair ("-thumb-rgb", "-thumb-alpha")
// for the menu; any other name is one picture file (a PNG with alpha, or an animated GIF).
class FileStickerClass : public TextureStickerClass {
public:
    std::string description() const override { return "FileStickerClass(" + name_ + ")"; }
    // "name" or "name,width": the default width is 0.5 unless a positive width is given.
    void setupWithArg(const std::string& arg) override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};
