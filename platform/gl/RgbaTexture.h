#pragma once

#include <GLES2/gl2.h>

namespace platform {

// A new RGBA8 texture of `width` × `height` holding `pixels` (rows as given, tightly packed; null
// leaves it undefined): linear, clamped and without mipmaps, so complete as it is. The texture
// bound before stays bound. Needs the GL lock.
GLuint makeRgbaTexture(int width, int height, const void* pixels);

} // namespace platform
