/*
 * Shows a user's picture by its file name alone: draw asks the background store for the texture
 * each time and keeps no reference of its own. The name comes from withFile or from setupWithArg.
 * Once the picture has loaded, draw fills the view with one quad and leaves the cropping to the
 * texture coordinates.
 */
#include "engine/layers/UserImageBackground.h"

#include "engine/effect/PictureStoreInterface.h"
#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(UserImageBackground, Background);

namespace {

constexpr unsigned pictureUnit = 2;
constexpr const char* thumbnailPrefix = "thumb";

} // namespace

std::shared_ptr<UserImageBackground> UserImageBackground::withFile(const std::string& file) {
    auto background = std::make_shared<UserImageBackground>();
    background->file_ = file;
    background->setup();
    background->setRestoreKey(restoreKeyForFile(file));
    return background;
}

// The file stands where a spec has its argument, so it is the same text that setupWithArg takes.
std::string UserImageBackground::restoreKeyForFile(const std::string& file) {
    return "UserImageBackground(" + file + ")";
}

void UserImageBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    file_ = arg;
}

void UserImageBackground::createShader() { setShader(Shader::simpleTextureShader()); }

void UserImageBackground::draw() {
    // Its files are gone; a drawer still holding it draws nothing.
    if (removedFromRegistry()) return;
    auto store = PictureStoreInterface::backgroundPictures();
    auto texture = store ? store->textureForFile(file_) : nullptr;
    if (!programMade() || !texture) return;
    texture->setFullScreen(true);
    texture->update();
    if (!texture->loaded()) return;
    const unsigned name = texture->name();
    // GL uses 0 for "no texture", so there is nothing to show yet.
    if (name == 0) return;
    loadAttribs();
    const float x = maxX(), y = maxY();
    const float quad[8] = {-x, y, x, y, -x, -y, x, -y};
    float tcoords[8];
    const platform::Size s = size();
    // The view's height / width is set against the picture's, so a view of 400 x 300 passes 0.75.
    // A view without width counts as square, which avoids a division by zero.
    getTextureCoords(tcoords, s.width > 0 ? s.height / s.width : 1, texture->aspectRatio(), 1);
    drawPicture(pictureUnit, name, quad, tcoords);
}

void UserImageBackground::remove() {
    // Out of the registry first, so that no drawer reaches for the files being deleted.
    Background::remove();
    // For "a.png" the name passed is "thumba.png"; without a store nothing is deleted.
    if (auto store = PictureStoreInterface::backgroundPictures()) store->deleteFile(thumbnailPrefix + file_);
}
