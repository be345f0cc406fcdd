#pragma once

#include <memory>
#include <string>

#include "engine/layers/Background.h"

// One of the user's own pictures from the background store, cropped to fill the view. Until the
// full picture has loaded its thumbnail stands in; a picture that does not decode draws nothing.
// Removing it deletes the picture and its thumbnail from the store as well.
class UserImageBackground : public Background {
public:
    // An entry for a file of the store, set up (its program is made at its first draw).
    static std::shared_ptr<UserImageBackground> withFile(const std::string& file);
    // "UserImageBackground(<file>)".
    static std::string restoreKeyForFile(const std::string& file);

    // The argument is the file name.
    void setupWithArg(const std::string& arg) override;
    void createShader() override;
    void draw() override;
    void remove() override;
    bool neverUseCamera() override { return true; }

    const std::string& file() const { return file_; }

private:
    std::string file_;
};
