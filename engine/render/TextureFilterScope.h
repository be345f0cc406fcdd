#pragma once

// While it lives, the 2D texture bound to a unit is sampled with the given filters; its own come
// back afterwards, also when the draw has bound another texture to the unit meanwhile. The active
// unit is left as it was. With no texture on the unit nothing changes.
//
//   TextureFilterScope nearest(unit, GL_NEAREST, GL_NEAREST);
//   standardDraw();

#include <GLES2/gl2.h>

class TextureFilterScope {
public:
    TextureFilterScope(unsigned unit, GLint minFilter, GLint magFilter);
    ~TextureFilterScope();
    TextureFilterScope(const TextureFilterScope&) = delete;
    TextureFilterScope& operator=(const TextureFilterScope&) = delete;

    // Whether a texture was on the unit to take the filters.
    bool applied() const { return texture_ != 0; }
    // The magnifying filter of the texture on the unit (GL_LINEAR when none is bound).
    static GLint magFilterOn(unsigned unit);

private:
    GLenum unit_;
    GLuint texture_ = 0;
    GLint minFilter_ = GL_LINEAR, magFilter_ = GL_LINEAR;
    bool changed_ = false;
};
