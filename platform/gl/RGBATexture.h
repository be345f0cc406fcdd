#pragma once

namespace platform {

// A new 2D texture of width × height RGBA8 pixels, rows tightly packed, from `pixels` (nullptr
// leaves them undefined). Linear and clamped without mipmaps, so complete at any size on GLES2.
// The 2D texture binding and the unpack alignment are put back. Needs the GL lock.
unsigned makeRGBATexture(int width, int height, const void* pixels);

} // namespace platform
