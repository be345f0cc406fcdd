#include "engine/layers/FileBackground.h"

#include <cmath>

#include "engine/render/Shader.h"
#include "engine/render/TextureFile.h"

VANTOR_REGISTER_CLASS(FileBackground, Background);

namespace {

constexpr unsigned pictureUnit = 1;

// Only bundle pictures: a name with a folder in it would reach any file the user can read.
bool isBundleName(const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; }

} // namespace

void FileBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    const auto comma = arg.rfind(',');
    file_ = arg.substr(0, comma);
    animated_ = comma != std::string::npos && integerArgument(std::string_view(arg).substr(comma + 1)) != 0;
    texture_ = isBundleName(file_) ? TextureFile::cachedTextureFile(file_) : nullptr;
}

float FileBackground::driftAtTime(float t) const {
    if (!animated_) return 0;
    const float o = std::fmod(t / secondsPerPicture, 1.0f);
    return o < 0 ? o + 1 : o;
}

void FileBackground::draw() {
    // A registry made before the texture cache has textures that no cache uploads: ask again.
    if (texture_ && !texture_->cache()) texture_ = TextureFile::cachedTextureFile(file_);
    if (!programMade() || !texture_) return;
    const unsigned name = texture_->name();
    if (name == 0) return;
    const float o = driftAtTime(t());
    setTOffset(o, o);
    loadAttribs();
    const float x = maxX(), y = maxY();
    const float quad[8] = {-x, -y, x, -y, -x, y, x, y};
    float tcoords[8];
    const platform::Size s = size();
    getTextureCoords(tcoords, s.width > 0 ? s.height / s.width : 1, texture_->aspectRatio(), -1);
    drawPicture(pictureUnit, name, quad, tcoords);
}
